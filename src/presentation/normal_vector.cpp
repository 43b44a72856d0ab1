#include "presentation/normal_vector.h"

#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace fm {

FM_COMPONENT(normal_vector) {}

#ifndef NDEBUG
void normal_vector::tick() {
  const glm::vec3 up = object().up();
  log_info(up.x, " ", up.y, " ", up.z);
}
#endif

}  // namespace fm
