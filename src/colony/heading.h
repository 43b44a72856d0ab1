#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace fm {

class Object;

// The way an ant is turning, kept from one step to the next. A walk holds
// the same heading for hundreds of steps, so its look rotation is made
// when the heading or the ground under the ant changes, and once the ant
// faces it the turn costs nothing until then.
class Heading {
 public:
  // The rotation that faces the flat direction `toward` (not zero) over
  // ground whose normal is `ground`: for the world's up, a turn about the
  // vertical alone.
  const glm::quat& look(const glm::vec3& toward, const glm::vec3& ground);
  // Turns `ant` by the fraction `t` of the way from its rotation to `look`.
  void turn(Object& ant, const glm::quat& look, float t);

 private:
  glm::vec3 toward_{0.0f};  // unit
  glm::vec3 ground_{0.0f};
  glm::quat look_{1.0f, 0.0f, 0.0f, 0.0f};   // made for them, or last turned to
  glm::quat given_{0.0f, 0.0f, 0.0f, 0.0f};  // the rotation it gave the ant
  bool facing_ = false;                      // the ant faces `look_`
};

}  // namespace fm
