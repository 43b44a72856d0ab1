#include "platform/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace fm {

glm::quat euler_degrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, vec_up) * glm::angleAxis(r.x, vec_right) * glm::angleAxis(r.z, vec_forward);
}

glm::vec3 to_euler_degrees(const glm::quat& q) {
  // Inverse of euler_degrees (yaw * pitch * roll); angles in [0, 360).
  const glm::mat3 m = glm::mat3_cast(q);
  // Column-major: m[col][row]. Element (row r, col c) = m[c][r].
  const float sin_x = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sin_x);
  float y, z;
  if (std::abs(sin_x) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    degrees[i] = std::fmod(degrees[i] + 360.0f, 360.0f);
    if (degrees[i] >= 359.9999f) degrees[i] = 0.0f;
  }
  return degrees;
}

glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forward / length;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? vec_up : vec_right, f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

glm::mat4 Transform::matrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

}  // namespace fm
