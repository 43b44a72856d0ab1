#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace fm {

// The spectator's camera: it flies where the keys and mouse say but never
// goes through the ground, a floor or a wall. W/S move along the view's
// heading (level, whatever the pitch), A/D sideways, Q and E sink and rise
// (rising, it bows to keep the ground in view, up to its ceiling),
// Shift hurries, and dragging with the right mouse button looks about.
class FreeCamera : public Component {
 public:
  float speed = 15.0f;      // m/s
  float look_speed = 3.0f;  // degrees per mouse unit
  float clearance = 0.6f;   // metres kept from the ground and from anything solid
  // Metres above the terrain it rises at most: high enough to see the
  // whole meadow, low enough that a trail on it still reads.
  float ceiling = 150.0f;

  void on_create() override;
  void late_tick() override;
  // Takes the pose of another camera (on entering the spectator view).
  void take_pose_of(const Object& other);

 private:
  // Rising to `height` metres over the ground, the view looks down at
  // least as far as that height asks; a view already looking further down keeps it.
  void bow_to(float height);
  glm::vec3 allowed_step(const glm::vec3& from, const glm::vec3& step) const;
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

}  // namespace fm
