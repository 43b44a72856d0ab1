/*
 * An axis-aligned box held as two corners, whose tests count the boundary as inside.
 */
#pragma once
#include <glm/vec3.hpp>

namespace fm {

// An axis-aligned box in world units.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  // Touching is enough: x ranges 0..1 and 1..2 pass, since 0 <= 2 and 1 >= 1.
  bool overlaps(const Bounds& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
  }
  bool contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

}  // namespace fm
