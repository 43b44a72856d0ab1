#include "brood/pheromon.h"

#include <glm/geometric.hpp>

#include "brood/marker_clock.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(Pheromon) {
  type.field("targetObject", &Pheromon::targetObject)
      .field("pointer_static", &Pheromon::pointer_static, in_range(-1e6, 1e6))
      .field("pointer_direction", &Pheromon::pointer_direction, in_range(-1e6, 1e6))
      .field("life_time", &Pheromon::life_time, in_range(0, 1e6))
      .field("info", &Pheromon::info);
}

glm::vec3 Pheromon::get_pointer_pos() const {
  // Compares the squared length, so a fixed point within 0.00001 of the origin counts as not set
  // and the target is used.
  const glm::vec3 d = pointer_static;
  if (glm::dot(d, d) >= 1e-10f) return pointer_static;
  if (Object* target = targetObject.get()) return target->position();
  return glm::vec3(0.0f);
}

void Pheromon::on_create() { scene().system<MarkerClock>(scene().clock()).add(*this); }

void Pheromon::on_destroy() {
  if (MarkerClock* clock = scene().find_system<MarkerClock>()) clock->remove(*this);
}

}  // namespace fm
