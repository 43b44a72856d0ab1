#pragma once
#include <glm/vec3.hpp>

namespace fm {

class Collider;

struct RayHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // of the surface hit, facing the ray
  float distance = 0.0f;   // from the ray's origin
  Collider* collider = nullptr;
};

}  // namespace fm
