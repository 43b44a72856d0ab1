#include "colony/heading.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace fm {

namespace {
// Headings closer than about 0.08 degrees are one: walking it for 100 m
// strays some 0.15 m from the line, and the step after that corrects it.
constexpr float same_heading = 1.0f - 1e-6f;
// An ant within about 0.1 degrees of where it turns to faces it.
constexpr float faces_it = 1.0f - 4e-7f;
}  // namespace

const glm::quat& Heading::look(const glm::vec3& toward, const glm::vec3& ground) {
  const glm::vec3 unit = glm::normalize(toward);
  if (ground == ground_ && glm::dot(unit, toward_) >= same_heading) return look_;
  toward_ = unit;
  ground_ = ground;
  facing_ = false;
  look_ = look_rotation(unit, vec_up);
  if (ground != vec_up) look_ = glm::rotation(vec_up, glm::normalize(ground)) * look_;
  return look_;
}

void Heading::turn(Object& ant, const glm::quat& look, float t) {
  const glm::quat now = ant.rotation();
  if (look != look_) {
    look_ = look;
    toward_ = glm::vec3(0.0f);  // not made here: the next `look` makes its own
    facing_ = false;
  }
  if (now != given_) facing_ = false;  // turned by something else
  if (facing_) return;
  const glm::quat next = glm::slerp(now, look, t);
  facing_ = std::abs(glm::dot(next, look)) >= faces_it;
  ant.set_rotation(facing_ ? look : next);
  given_ = ant.rotation();
}

}  // namespace fm
