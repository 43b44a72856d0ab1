#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// Keeps its camera at an offset from a target after every frame's ticks,
// looking at the target or tilted with it.
class CameraFollow : public Component {
 public:
  enum OffsetSpace { world_space = 0, target_local = 1 };
  Ref<Object> target;
  glm::vec3 offsetPosition{0.0f, 1.6f, -3.4f};
  int offsetPositionSpace = target_local;
  bool lookAt = true;
  float x_rot = 20.0f;  // degrees of downward tilt when not looking at the target

  void late_tick() override { Refresh(); }
  void Refresh();
};

}  // namespace fm
