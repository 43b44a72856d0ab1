#include "presentation/deactivator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/content/type_builder.h"
#include "platform/core/object.h"

namespace fm {

FM_COMPONENT(Deactivator) {
  type.field("txt_info", &Deactivator::txt_info).operation("clicked", &Deactivator::clicked);
}

void Deactivator::clicked() {
  if (txt_info) txt_info->set_active(!txt_info->is_active_self());
  // The arrow points the other way with the other state.
  object().set_local_rotation(object().local_rotation() * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
}

}  // namespace fm
