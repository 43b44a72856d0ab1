#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace fm {

// Lines and triangles in world space for a debug view. The physics and the
// navigation fill it; the renderer shows it.
struct DebugDraw {
  struct Line {
    glm::vec3 from;
    glm::vec3 to;
    glm::vec4 colour;
  };
  struct Triangle {
    glm::vec3 a, b, c;
    glm::vec4 colour;
  };
  std::vector<Line> lines;
  std::vector<Triangle> triangles;

  void line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour) {
    lines.push_back({from, to, colour});
  }
  void clear() {
    lines.clear();
    triangles.clear();
  }
};

}  // namespace fm
