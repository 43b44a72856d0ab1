#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace fm {

// Axis conventions of the world: y is up; an unrotated object faces +z and
// has +x on its right. Euler angles are degrees, applied z, then x, then y.
glm::quat euler_degrees(const glm::vec3& degrees);
glm::vec3 to_euler_degrees(const glm::quat& rotation);
// A rotation whose forward (+z) is `forward` and whose up leans to `up`.
glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

inline const glm::vec3 vec_forward{0.0f, 0.0f, 1.0f};
inline const glm::vec3 vec_up{0.0f, 1.0f, 0.0f};
inline const glm::vec3 vec_right{1.0f, 0.0f, 0.0f};

// Local placement of a scene object relative to its parent.
struct Transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  glm::mat4 matrix() const;
};

}  // namespace fm
