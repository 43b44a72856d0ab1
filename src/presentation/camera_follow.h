#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// Keeps its camera at an offset from a target after every frame's ticks,
// looking at the target or tilted with it. A solid between the target and
// that place (an apple, a nest wall, the ground) draws the camera in
// before it, so that it never looks out from inside one.
class CameraFollow : public Component {
 public:
  // Kept between the camera and a solid it is drawn in by.
  static constexpr float clearance = 0.5f;
  // Height over the target's origin that the camera is kept in sight of.
  static constexpr float pivot_height = 0.5f;
  enum OffsetSpace { world_space = 0, target_local = 1 };
  Ref<Object> target;
  glm::vec3 offsetPosition{0.0f, 1.6f, -3.4f};
  int offsetPositionSpace = target_local;
  bool lookAt = true;
  float x_rot = 20.0f;  // degrees of downward tilt when not looking at the target

  void late_tick() override { Refresh(); }
  void Refresh();

 private:
  glm::vec3 clear_of_solids(const Object& followed, glm::vec3 place) const;
};

}  // namespace fm
