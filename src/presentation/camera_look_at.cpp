#include "presentation/camera_look_at.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"

namespace fm {

FM_COMPONENT(CameraLookAt) { type.field("target", &CameraLookAt::target); }

void CameraLookAt::tick() {
  if (Object* t = target.get()) object().look_at(t->position());
}

}  // namespace fm
