#include "presentation/free_camera.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(Free_Camera) { type.field("speed", &Free_Camera::speed).field("look_speed", &Free_Camera::look_speed); }

void Free_Camera::on_create() {
  const glm::vec3 angles = object().euler_angles();
  pitch_ = angles.x > 180.0f ? angles.x - 360.0f : angles.x;
  yaw_ = angles.y;
}

void Free_Camera::late_tick() {
  const Input& input = scene().system<Input>();
  const float dt = scene().clock().frame_time();
  if (input.mouse_button(3)) {
    yaw_ += input.axis("Mouse X") * look_speed;
    pitch_ = std::clamp(pitch_ - input.axis("Mouse Y") * look_speed, -85.0f, 85.0f);
    object().set_euler_angles({pitch_, yaw_, 0.0f});
  }
  glm::vec3 move = object().forward() * input.axis("Vertical") + object().right() * input.axis("Horizontal");
  if (input.key(Key::e)) move.y += 1.0f;
  if (input.key(Key::q)) move.y -= 1.0f;
  const float hurry = input.key(Key::left_shift) ? 4.0f : 1.0f;
  if (move != glm::vec3(0.0f)) object().translate(move * speed * hurry * dt);
}

}  // namespace fm
