#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace fm {

// A triangle mesh in the object's local units. A mesh on a moving rigid
// body collides as its convex hull; otherwise as its triangles.
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  bool convex = false;

  void set_mesh(std::vector<glm::vec3> new_vertices, std::vector<uint32_t> new_indices) {
    vertices = std::move(new_vertices);
    indices = std::move(new_indices);
    shape_changed();
  }
  ShapeDesc shape() const override;
};

}  // namespace fm
