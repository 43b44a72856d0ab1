#include "presentation/camera_damp.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace fm {

FM_COMPONENT(CameraDamp) {
  type.field("speedH", &CameraDamp::speedH)
      .field("speedV", &CameraDamp::speedV)
      .field("yaw", &CameraDamp::yaw)
      .field("pitch", &CameraDamp::pitch)
      .field("width", &CameraDamp::width)
      .field("height", &CameraDamp::height);
}

void CameraDamp::tick() {
  const Input& input = scene().system<Input>();
  yaw += speedH * input.axis("Mouse X");
  pitch -= speedV * input.axis("Mouse Y");
  object().set_euler_angles({pitch, yaw, 0.0f});
  if (input.touch_count() > 0 && input.touch(0).phase == TouchPhase::moved && width != 0.0f && height != 0.0f) {
    const glm::vec2 t = input.touch(0).position;
    // Maps the touch to x from 1 down to 0 and y from -1 up to 0: (320, 180) on 1280 by 720 gives
    // (0.75, -0.75). The zero checks above protect these divisions.
    position = {(width - t.x) / width, (t.y - height) / height, 0.0f};
    object().set_position(position);
  }
}

}  // namespace fm
