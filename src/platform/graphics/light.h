#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace fm {

// The sun: shines along its object's forward. The first shown one lights
// the scene; without one a default sun from above is used.
class Light : public Component {
 public:
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  glm::vec3 ambient_color{0.38f, 0.40f, 0.46f};
};

}  // namespace fm
