#include "platform/render/mesh_data.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace fm::shapes {

namespace {
uint32_t add(MeshData& mesh, glm::vec3 position, glm::vec3 normal) {
  mesh.vertices.push_back({position, normal});
  return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

void quad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A fan of triangles closing a ring of `segments` points at height y.
void cap(MeshData& mesh, float y, float radius, int segments, glm::vec3 normal) {
  const uint32_t centre = add(mesh, {0.0f, y, 0.0f}, normal);
  const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    add(mesh, {radius * std::cos(a), y, radius * std::sin(a)}, normal);
  }
  for (int i = 0; i < segments; ++i) {
    mesh.indices.insert(mesh.indices.end(),
                        {centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1)});
  }
}

// A grid of (rows + 1) x (columns + 1) vertices from `point(u, v)`.
template <class F>
void grid(MeshData& mesh, int rows, int columns, F point) {
  const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      const auto [p, n] =
          point(static_cast<float>(r) / static_cast<float>(rows), static_cast<float>(c) / static_cast<float>(columns));
      add(mesh, p, n);
    }
  }
  const auto at = [&](int r, int c) { return first + static_cast<uint32_t>(r * (columns + 1) + c); };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) quad(mesh, at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c + 1));
  }
}
}  // namespace

MeshData sphere(int rings, int segments) {
  MeshData mesh;
  grid(mesh, rings, segments, [](float u, float v) {
    const float polar = u * glm::pi<float>();
    const float azimuth = v * glm::two_pi<float>();
    const glm::vec3 p{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
    return std::pair{p, p};
  });
  return mesh;
}

MeshData cylinder(int segments) {
  MeshData mesh;
  grid(mesh, 1, segments, [](float u, float v) {
    const float a = v * glm::two_pi<float>();
    const glm::vec3 n{std::cos(a), 0.0f, std::sin(a)};
    return std::pair{glm::vec3(n.x, u, n.z), n};
  });
  cap(mesh, 0.0f, 1.0f, segments, {0, -1, 0});
  cap(mesh, 1.0f, 1.0f, segments, {0, 1, 0});
  return mesh;
}

MeshData cone(int segments) {
  MeshData mesh;
  const float slope = 1.0f / std::sqrt(2.0f);
  grid(mesh, 1, segments, [slope](float u, float v) {
    const float a = v * glm::two_pi<float>();
    const float r = 1.0f - u;
    return std::pair{glm::vec3(r * std::cos(a), u, r * std::sin(a)),
                     glm::vec3(std::cos(a) * slope, slope, std::sin(a) * slope)};
  });
  cap(mesh, 0.0f, 1.0f, segments, {0, -1, 0});
  return mesh;
}

MeshData box() {
  MeshData mesh;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const glm::vec3 c = n * 0.5f;
    const uint32_t a = add(mesh, c - u * 0.5f - v * 0.5f, n);
    const uint32_t b = add(mesh, c + u * 0.5f - v * 0.5f, n);
    const uint32_t d = add(mesh, c + u * 0.5f + v * 0.5f, n);
    const uint32_t e = add(mesh, c - u * 0.5f + v * 0.5f, n);
    quad(mesh, a, b, d, e);
  }
  return mesh;
}

MeshData disc(int segments) {
  MeshData mesh;
  cap(mesh, 0.0f, 1.0f, segments, {0, 1, 0});
  return mesh;
}

MeshData tunnel(int segments) {
  MeshData mesh;
  // The arch: angle 0..pi from one side of the floor over the top to the other.
  grid(mesh, segments, 1, [](float u, float v) {
    const float a = u * glm::pi<float>();
    const glm::vec3 out{std::cos(a), std::sin(a), 0.0f};
    return std::pair{glm::vec3(out.x, out.y, v - 0.5f), -out};
  });
  const uint32_t a = add(mesh, {-1, 0, -0.5f}, {0, 1, 0});
  const uint32_t b = add(mesh, {1, 0, -0.5f}, {0, 1, 0});
  const uint32_t c = add(mesh, {1, 0, 0.5f}, {0, 1, 0});
  const uint32_t d = add(mesh, {-1, 0, 0.5f}, {0, 1, 0});
  quad(mesh, a, b, c, d);
  return mesh;
}

MeshData chamber(int segments) {
  MeshData mesh;
  grid(mesh, segments / 2, segments, [](float u, float v) {
    const float polar = u * glm::half_pi<float>();
    const float azimuth = v * glm::two_pi<float>();
    const glm::vec3 p{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
    return std::pair{p, -p};
  });
  cap(mesh, 0.0f, 1.0f, segments, {0, 1, 0});
  return mesh;
}

}  // namespace fm::shapes
