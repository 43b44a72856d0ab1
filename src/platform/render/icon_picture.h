#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace fm {

// One flat-lit triangle of the icon, in the picture's pixels (x right,
// y down) with its depth (z away from the eye).
struct IconTriangle {
  glm::vec3 a, b, c;
  glm::vec4 color;
};

// The game's icon: its own worker-ant model seen from above and a little
// behind, fitted into a square of `size` pixels with a margin, far
// triangles first (the painter's order). The package's icons and the
// window's are drawn from it, so they are one picture.
std::vector<IconTriangle> icon_triangles(int size);

// The triangles drawn in software, depth-tested and smoothed at the edges,
// as RGBA bytes, rows from the top; no display or GPU is needed.
std::vector<unsigned char> icon_pixels(const std::vector<IconTriangle>& triangles, int size);

}  // namespace fm
