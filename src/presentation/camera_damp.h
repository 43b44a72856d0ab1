#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace fm {

// Turns its camera by pointer motion and places it by the first moving
// touch.
class CameraDamp : public Component {
 public:
  float speedH = 2.0f;
  float speedV = 2.0f;
  float yaw = 0.0f;    // degrees
  float pitch = 0.0f;  // degrees
  glm::vec3 position{0.0f};
  float width = 1280.0f;
  float height = 720.0f;
  void tick() override;
};

}  // namespace fm
