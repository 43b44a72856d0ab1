#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace fm {

// The hill the nest is dug into, with its mouth open where the entrance
// tunnel comes out. Fills the MeshRenderer and the MeshCollider of its
// object at creation; its own space has the hill's middle at the origin.
class HillShape : public Component {
 public:
  glm::vec3 size{40.0f, 30.0f, 40.0f};  // half sizes of its ellipsoid
  float base = 0.0f;                    // it is cut off below this height
  glm::vec3 mouth{0.0f};                // the mouth's floor, in the hill's space
  glm::vec3 mouth_direction{0.0f, 0.0f, 1.0f};
  float mouth_radius = 2.6f;
  float mouth_height = 4.2f;

  void on_create() override;
};

}  // namespace fm
