#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace fm {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// A triangle list in model space, before it goes to the GPU.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
};

// The shapes every procedural model is built from. Each is unit sized, so
// a model part is one of them under a matrix.
namespace shapes {
MeshData sphere(int rings, int segments);  // radius 1 about the origin
MeshData cylinder(int segments);           // radius 1, from y = 0 to y = 1, capped
MeshData cone(int segments);               // base radius 1 at y = 0, tip at y = 1
MeshData box();                            // -0.5..0.5 on every axis
MeshData disc(int segments);               // radius 1 in the xz plane, facing +y
// Inside shells of the nest: their normals face inwards, where the camera is.
MeshData tunnel(int segments);   // arch of radius 1 over a floor at y = 0, z from -0.5 to 0.5
MeshData chamber(int segments);  // dome of radius 1 over a round floor at y = 0
}  // namespace shapes

}  // namespace fm
