#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace fm {

// The spectator's camera: it flies where the keys and mouse say but never
// goes through the ground, a floor or a wall. W/S move along the view's
// heading (level, whatever the pitch), A/D sideways, Q and E sink and rise,
// Shift hurries, and dragging with the right mouse button looks about.
class FreeCamera : public Component {
 public:
  float speed = 15.0f;      // m/s
  float look_speed = 3.0f;  // degrees per mouse unit
  float clearance = 0.6f;   // metres kept from the ground and from anything solid

  void on_create() override;
  void late_tick() override;
  // Takes the pose of another camera (on entering the spectator view).
  void take_pose_of(const Object& other);

 private:
  glm::vec3 allowed_step(const glm::vec3& from, const glm::vec3& step) const;
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

}  // namespace fm
