#include "presentation/camera_follow.h"

#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace fm {

FM_COMPONENT(CameraFollow) {
  type.field("target", &CameraFollow::target)
      .field("offsetPosition", &CameraFollow::offsetPosition)
      .field("offsetPositionSpace", &CameraFollow::offsetPositionSpace)
      .field("lookAt", &CameraFollow::lookAt)
      .field("x_rot", &CameraFollow::x_rot);
}

void CameraFollow::Refresh() {
  Object* followed = target.get();
  if (!followed) {
    log_warning("Missing target ref ! (CameraFollow on '" + object().name + "')");
    return;
  }
  const glm::vec3 place = offsetPositionSpace == target_local ? followed->transform_point(offsetPosition)
                                                              : followed->position() + offsetPosition;
  object().set_position(place);
  if (lookAt)
    object().look_at(followed->position());
  else
    object().set_rotation(followed->rotation() * euler_degrees({x_rot, 0.0f, 0.0f}));
}

}  // namespace fm
