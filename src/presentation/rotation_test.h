#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace fm {

// Turns its object, a little every frame, to lie on the surface below it.
class rotation_test : public Component {
 public:
  static constexpr float ray_length = 10.0f;
  bool hit = false;
  glm::vec3 surfaceNormal{0, 1, 0};
  glm::vec3 forwardRelativeToSurfaceNormal{0, 0, 1};
  float angular_speed = 10.0f;

  void tick() override;
};

}  // namespace fm
