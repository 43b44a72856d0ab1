#pragma once
#include "platform/component.h"

namespace fm {

// A camera that flies where the keys and mouse say, for watching the world
// before there is an ant of one's own to follow: W/S and A/D (or a stick)
// move, Q and E sink and rise, Shift hurries, and dragging with the right
// mouse button looks about.
class Free_Camera : public Component {
 public:
  float speed = 15.0f;          // m/s
  float look_speed = 3.0f;      // degrees per mouse unit
  void on_create() override;
  void late_tick() override;

 private:
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

}  // namespace fm
