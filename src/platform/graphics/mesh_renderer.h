#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/component.h"

namespace fm {

// Triangles in an object's own space. Each triangle is wound so that its
// front (counter-clockwise as seen) faces the side it is meant to be seen
// from; the renderer and the navigation both read the winding.
struct TriangleMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // one per position, towards the seen side
  std::vector<uint32_t> indices;   // three per triangle

  bool empty() const { return indices.empty(); }
};

// Draws a mesh made by game code (the caves, the hill) at its object's
// placement. Only the front of each triangle is drawn, so a cave seen from
// outside shows its inside, as a cut-away does.
class MeshRenderer : public Component {
 public:
  glm::vec4 color{0.45f, 0.32f, 0.2f, 1.0f};
  // Lit as the inside of the earth (soft light that fades with distance
  // from the eye) instead of by the sun.
  bool underground = false;

  const TriangleMesh& mesh() const { return mesh_; }
  void set_mesh(TriangleMesh mesh);
  // Changes each time the mesh does; the renderer keys its copy by it.
  uint64_t revision() const { return revision_; }

 private:
  TriangleMesh mesh_;
  uint64_t revision_ = 0;
};

}  // namespace fm
