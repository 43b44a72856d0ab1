#include "nest/cave_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <initializer_list>

namespace fm::cave_geometry {

namespace {

using glm::vec3;

// Adds vertices and triangles, winding each triangle towards the side it
// is seen from whatever order its corners come in.
class Builder {
 public:
  uint32_t vertex(vec3 p, vec3 normal) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(glm::normalize(normal));
    return static_cast<uint32_t>(mesh.positions.size() - 1);
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c, vec3 facing) {
    const vec3& pa = mesh.positions[a];
    const vec3 n = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    if (glm::dot(n, n) < 1e-12f) return;
    if (glm::dot(n, facing) >= 0.0f) {
      mesh.indices.insert(mesh.indices.end(), {a, b, c});
    } else {
      mesh.indices.insert(mesh.indices.end(), {a, c, b});
    }
  }
  // a-b-c-d around a quad.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const vec3 facing = mesh.normals[a] + mesh.normals[b] + mesh.normals[c] + mesh.normals[d];
    triangle(a, b, c, facing);
    triangle(a, c, d, facing);
  }
  vec3 centre(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const {
    return (mesh.positions[a] + mesh.positions[b] + mesh.positions[c] + mesh.positions[d]) * 0.25f;
  }
  TriangleMesh mesh;
};

// A row-major grid of vertex indices.
struct Grid {
  int columns = 0;
  std::vector<uint32_t> at;
  uint32_t operator()(int row, int column) const { return at[static_cast<size_t>(row * columns + column)]; }
};

struct PathPoint {
  vec3 position;
  vec3 side;  // across the tunnel, horizontal
};

PathPoint path_point(const Tunnel& t, float u) {
  const float turn = glm::radians(t.bend);
  const float heading = turn * u;
  vec3 p{0.0f, t.rise * u, t.length * u};
  if (std::abs(turn) > 1e-4f) {
    const float bend_radius = t.length / turn;
    p.x = bend_radius * (1.0f - std::cos(heading));
    p.z = bend_radius * std::sin(heading);
  }
  return {p, vec3(std::cos(heading), 0.0f, -std::sin(heading))};
}

float flare_at(const Tunnel& t, float distance) {
  float widen = 0.0f;
  if (t.flare_in > 0.0f && distance < t.flare_in) widen = 1.0f - distance / t.flare_in;
  const float from_end = t.length - distance;
  if (t.flare_out > 0.0f && from_end < t.flare_out) widen = std::max(widen, 1.0f - from_end / t.flare_out);
  return 1.0f + 0.45f * widen * widen;
}

}  // namespace

TriangleMesh tunnel(const Tunnel& t) {
  Builder b;
  const int steps = std::max(2, static_cast<int>(std::ceil(t.length / 0.75f)));
  constexpr int arch = 12;
  const vec3 up{0.0f, 1.0f, 0.0f};
  // Walls and roof: left foot, up the left wall, over the arch, down the right.
  Grid shell{arch + 3, {}};
  Grid floor{2, {}};
  for (int i = 0; i <= steps; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(steps);
    const PathPoint p = path_point(t, u);
    const float w = std::max(t.radius, 0.1f) * flare_at(t, u * t.length);
    const float wall = std::max(t.wall_height, 0.0f);
    shell.at.push_back(b.vertex(p.position - p.side * w, p.side));
    for (int k = 0; k <= arch; ++k) {
      const float a = glm::pi<float>() * (1.0f - static_cast<float>(k) / static_cast<float>(arch));
      const vec3 out = p.side * std::cos(a) + up * std::sin(a);
      shell.at.push_back(b.vertex(p.position + up * wall + out * w, -out));
    }
    shell.at.push_back(b.vertex(p.position + p.side * w, -p.side));
    floor.at.push_back(b.vertex(p.position - p.side * w, up));
    floor.at.push_back(b.vertex(p.position + p.side * w, up));
  }
  for (int i = 0; i < steps; ++i) {
    for (int k = 0; k + 1 < shell.columns; ++k)
      b.quad(shell(i, k), shell(i + 1, k), shell(i + 1, k + 1), shell(i, k + 1));
    b.quad(floor(i, 0), floor(i + 1, 0), floor(i + 1, 1), floor(i, 1));
  }
  return b.mesh;
}

namespace {

float top_of(const Room& r, const vec3& opening) { return opening.y > 0.0f ? opening.y : r.opening_height; }

// How far a point of the wall's foot at angle `a` lies from an opening, across.
float distance_to(const Room& r, float a, const vec3& opening) {
  return glm::length(glm::vec2(r.size.x * std::cos(a) - opening.x, r.size.z * std::sin(a) - opening.z));
}

// The angle round the wall's foot, from that of the opening's middle
// (`middle`) towards `direction` (+1 or -1), at which the wall is exactly
// `opening_radius` from the opening.
float edge_angle(const Room& r, const vec3& opening, float middle, float direction) {
  float inside = middle, outside = middle;
  for (int i = 1; i <= 720 && distance_to(r, outside, opening) < r.opening_radius; ++i) {
    inside = outside;
    outside = middle + direction * glm::pi<float>() * static_cast<float>(i) / 720.0f;
  }
  for (int i = 0; i < 30; ++i) {
    const float half = 0.5f * (inside + outside);
    (distance_to(r, half, opening) < r.opening_radius ? inside : outside) = half;
  }
  return 0.5f * (inside + outside);
}

// The angles of the wall's pieces round the room: evenly spread, with the
// edges of every opening among them, so that a hole ends exactly where its
// tunnel's wall stands and leaves no lip for an ant to catch on.
std::vector<float> wall_angles(const Room& r, int segments) {
  const float turn = glm::two_pi<float>();
  std::vector<float> edges;
  for (const vec3& o : r.openings) {
    const float middle = std::atan2(o.z / r.size.z, o.x / r.size.x);
    for (float direction : {-1.0f, 1.0f}) {
      float a = std::fmod(edge_angle(r, o, middle, direction), turn);
      edges.push_back(a < 0.0f ? a + turn : a);
    }
  }
  std::vector<float> angles = edges;
  const float spacing = turn / static_cast<float>(segments);
  for (int k = 0; k < segments; ++k) {
    const float a = spacing * static_cast<float>(k);
    const bool near_edge = std::any_of(edges.begin(), edges.end(), [&](float e) {
      const float apart = std::abs(e - a);
      return std::min(apart, turn - apart) < 0.25f * spacing;
    });
    if (!near_edge) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  angles.push_back(angles.front() + turn);  // closes the ring
  return angles;
}

}  // namespace

TriangleMesh room(const Room& input) {
  Room r = input;
  r.size.x = std::max(r.size.x, 0.5f);
  r.size.z = std::max(r.size.z, 0.5f);
  r.opening_radius = std::max(r.opening_radius, 0.01f);
  Builder b;
  // Fine enough that a hole a tunnel wide is several pieces of wall across.
  constexpr int segments = 96;
  constexpr int floor_rings = 6;
  constexpr int roof_rings = 10;
  const vec3 up{0.0f, 1.0f, 0.0f};
  const float rx = r.size.x, rz = r.size.z;
  const float wall = std::clamp(r.wall_height, 0.0f, std::max(r.size.y - 0.5f, 0.0f));
  const float dome = std::max(r.size.y - wall, 0.5f);
  const std::vector<float> angles = wall_angles(r, segments);
  const int columns = static_cast<int>(angles.size());
  // An opening is a doorway: the upright wall is left out for
  // `opening_radius` to each side of it, and above that an arch rises to
  // the opening's top. A tunnel as wide, whose own upright wall is as high,
  // covers it whole, so no gap is left beside or above the tunnel for an
  // ant to walk out of the nest through.
  const auto inside_opening = [&](vec3 p, const vec3& o) {
    const float side = glm::length(glm::vec2(p.x - o.x, p.z - o.z)) / r.opening_radius;
    if (p.y <= wall + 1e-4f) return side < 1.0f + 1e-4f && wall < top_of(r, o);
    const float height = (p.y - wall) / std::max(top_of(r, o) - wall, 0.01f);
    return side * side + height * height < 1.0f;
  };
  // A piece of wall is left out only where all of it is inside one opening.
  const auto cut = [&](std::initializer_list<vec3> corners) {
    for (const vec3& o : r.openings) {
      if (std::all_of(corners.begin(), corners.end(), [&](const vec3& p) { return inside_opening(p, o); })) return true;
    }
    return false;
  };
  // The floor: rings from the middle out to the wall's foot.
  Grid floor{columns, {}};
  for (int ring = 0; ring <= floor_rings; ++ring) {
    const float s = static_cast<float>(ring) / static_cast<float>(floor_rings);
    for (float a : angles) floor.at.push_back(b.vertex({rx * s * std::cos(a), 0.0f, rz * s * std::sin(a)}, up));
  }
  for (int ring = 0; ring < floor_rings; ++ring) {
    for (int k = 0; k + 1 < columns; ++k)
      b.quad(floor(ring, k), floor(ring + 1, k), floor(ring + 1, k + 1), floor(ring, k + 1));
  }
  // The wall's foot, its top, then the roof up to the top.
  Grid shell{columns, {}};
  for (int ring = 0; ring <= roof_rings + 1; ++ring) {
    for (float a : angles) {
      const float c = std::cos(a), s = std::sin(a);
      if (ring == 0) {
        shell.at.push_back(b.vertex({rx * c, 0.0f, rz * s}, {-c / rx, 0.0f, -s / rz}));
        continue;
      }
      const float beta = glm::half_pi<float>() * static_cast<float>(ring - 1) / static_cast<float>(roof_rings);
      const vec3 p{rx * std::cos(beta) * c, wall + dome * std::sin(beta), rz * std::cos(beta) * s};
      const vec3 inward = -vec3(p.x / (rx * rx), (p.y - wall) / (dome * dome), p.z / (rz * rz));
      shell.at.push_back(b.vertex(p, glm::length(inward) > 1e-6f ? inward : -up));
    }
  }
  for (int ring = 0; ring <= roof_rings; ++ring) {
    for (int k = 0; k + 1 < columns; ++k) {
      const uint32_t a = shell(ring, k), bb = shell(ring + 1, k), c = shell(ring + 1, k + 1), d = shell(ring, k + 1);
      const auto& at = b.mesh.positions;
      if (!cut({at[a], at[bb], at[c], at[d]})) b.quad(a, bb, c, d);
    }
  }
  return b.mesh;
}

TriangleMesh cap(float radius, float wall_height) {
  Builder b;
  constexpr int arch = 12;
  const vec3 facing{0.0f, 0.0f, -1.0f};
  const float w = std::max(radius, 0.1f), wall = std::max(wall_height, 0.0f);
  const uint32_t centre = b.vertex({0.0f, wall * 0.5f, 0.0f}, facing);
  std::vector<uint32_t> rim{b.vertex({-w, 0.0f, 0.0f}, facing)};
  for (int k = 0; k <= arch; ++k) {
    const float a = glm::pi<float>() * (1.0f - static_cast<float>(k) / static_cast<float>(arch));
    rim.push_back(b.vertex({w * std::cos(a), wall + w * std::sin(a), 0.0f}, facing));
  }
  rim.push_back(b.vertex({w, 0.0f, 0.0f}, facing));
  rim.push_back(rim.front());
  for (size_t i = 0; i + 1 < rim.size(); ++i) b.triangle(centre, rim[i], rim[i + 1], facing);
  return b.mesh;
}

TriangleMesh apron(float length, float width) {
  Builder b;
  const vec3 up{0.0f, 1.0f, 0.0f};
  const float w = width * 0.5f;
  b.quad(b.vertex({-w, 0, 0}, up), b.vertex({w, 0, 0}, up), b.vertex({w, 0, length}, up),
         b.vertex({-w, 0, length}, up));
  return b.mesh;
}

TriangleMesh hill(const Hill& h) {
  Builder b;
  constexpr int segments = 220;
  constexpr int rings = 110;
  const vec3 size = glm::max(h.size, vec3(1.0f));
  const vec3 axis = glm::normalize(glm::length(h.mouth_direction) > 1e-6f ? h.mouth_direction : vec3(0, 0, 1));
  const vec3 across = glm::normalize(glm::cross(vec3(0, 1, 0), axis));
  const auto in_mouth = [&](vec3 p) {
    const vec3 d = p - h.mouth;
    // Only the near side of the hill; the tunnel runs on inside.
    return glm::dot(d, axis) > -h.mouth_radius * 3.0f && std::abs(glm::dot(d, across)) < h.mouth_radius &&
           d.y > -0.5f && d.y < h.mouth_height;
  };
  const float lowest = std::asin(std::clamp(h.base / size.y, -1.0f, 1.0f));
  Grid grid{segments + 1, {}};
  for (int ring = 0; ring <= rings; ++ring) {
    // From the top down to the base.
    const float polar =
        glm::half_pi<float>() - (glm::half_pi<float>() - lowest) * static_cast<float>(ring) / static_cast<float>(rings);
    for (int k = 0; k <= segments; ++k) {
      const float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
      const vec3 p{size.x * std::cos(polar) * std::cos(a), size.y * std::sin(polar),
                   size.z * std::cos(polar) * std::sin(a)};
      const vec3 outward{p.x / (size.x * size.x), p.y / (size.y * size.y), p.z / (size.z * size.z)};
      grid.at.push_back(b.vertex(p, outward));
    }
  }
  for (int ring = 0; ring < rings; ++ring) {
    for (int k = 0; k < segments; ++k) {
      const uint32_t a = grid(ring, k), bb = grid(ring + 1, k), c = grid(ring + 1, k + 1), d = grid(ring, k + 1);
      if (!in_mouth(b.centre(a, bb, c, d))) b.quad(a, bb, c, d);
    }
  }
  return b.mesh;
}

}  // namespace fm::cave_geometry
