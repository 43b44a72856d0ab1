#include "platform/render/terrain_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/mesh_data.h"
#include "platform/terrain/terrain.h"

namespace fm {

namespace {

// How far a chunk's curtain hangs below its edge: deeper than any step
// between a fine edge and the coarse one beside it.
float curtain_depth(const Terrain& terrain) { return 1.0f + terrain.size().y * 0.08f; }

// Where the skirt has fallen to its own height, metres out from the edge.
constexpr float skirt_fall_width = 35.0f;

void upload(TerrainMesh::Chunk& chunk, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& fine,
            const std::vector<uint32_t>& coarse) {
  glGenVertexArrays(1, &chunk.vao);
  glGenBuffers(1, &chunk.vertices);
  glGenBuffers(1, &chunk.fine);
  glGenBuffers(1, &chunk.coarse);
  glBindVertexArray(chunk.vao);
  glBindBuffer(GL_ARRAY_BUFFER, chunk.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunk.coarse);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(coarse.size() * sizeof(uint32_t)), coarse.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunk.fine);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(fine.size() * sizeof(uint32_t)), fine.data(),
               GL_STATIC_DRAW);
  chunk.fine_count = static_cast<GLsizei>(fine.size());
  chunk.coarse_count = static_cast<GLsizei>(coarse.size());
  glBindVertexArray(0);
}

void release(TerrainMesh::Chunk& c) {
  if (!c.vao) return;
  glDeleteVertexArrays(1, &c.vao);
  glDeleteBuffers(1, &c.vertices);
  glDeleteBuffers(1, &c.fine);
  glDeleteBuffers(1, &c.coarse);
}

// The rendered positions along one side of a chunk at a step: every
// step-th sample and always the last one.
std::vector<int> edge_samples(int cells, int step) {
  std::vector<int> out;
  for (int i = 0; i < cells; i += step) out.push_back(i);
  out.push_back(cells);
  return out;
}

}  // namespace

TerrainMesh::TerrainMesh(const Terrain& terrain)
    : heights_(terrain.heights().data()),
      samples_(terrain.samples_per_side()),
      size_(terrain.size()),
      skirt_width_(terrain.skirt_width),
      skirt_drop_(terrain.skirt_drop) {
  if (terrain.empty() || samples_ < 2) return;
  const int cells = samples_ - 1;
  const float dx = terrain.spacing_x(), dz = terrain.spacing_z();
  const auto& h = terrain.heights();
  const float depth = curtain_depth(terrain);
  for (int cz = 0; cz < cells; cz += cells_per_chunk) {
    for (int cx = 0; cx < cells; cx += cells_per_chunk) {
      const int nx = std::min(cells_per_chunk, cells - cx), nz = std::min(cells_per_chunk, cells - cz);
      std::vector<Vertex> vertices;
      Chunk chunk;
      chunk.min = glm::vec3(1e30f);
      chunk.max = glm::vec3(-1e30f);
      for (int z = 0; z <= nz; ++z) {
        for (int x = 0; x <= nx; ++x) {
          const int gx = cx + x, gz = cz + z;
          const glm::vec3 p{static_cast<float>(gx) * dx,
                            h[static_cast<size_t>(gz) * static_cast<size_t>(samples_) + static_cast<size_t>(gx)],
                            static_cast<float>(gz) * dz};
          const glm::vec3 n = terrain.interpolated_normal(static_cast<float>(gx) / static_cast<float>(cells),
                                                          static_cast<float>(gz) / static_cast<float>(cells));
          vertices.push_back({p, n});
          chunk.min = glm::min(chunk.min, p);
          chunk.max = glm::max(chunk.max, p);
        }
      }
      const auto index = [nx](int x, int z) { return static_cast<uint32_t>(z * (nx + 1) + x); };
      // A lowered twin of every vertex on the chunk's border, for the curtain.
      std::vector<uint32_t> lowered(vertices.size(), 0);
      for (int z = 0; z <= nz; ++z) {
        for (int x = 0; x <= nx; ++x) {
          if (x != 0 && x != nx && z != 0 && z != nz) continue;
          Vertex v = vertices[index(x, z)];
          v.position.y -= depth;
          lowered[index(x, z)] = static_cast<uint32_t>(vertices.size());
          vertices.push_back(v);
        }
      }
      chunk.min.y -= depth;
      const auto triangles = [&](int step) {
        std::vector<uint32_t> out;
        for (int z = 0; z < nz; z += step) {
          for (int x = 0; x < nx; x += step) {
            const int x1 = std::min(x + step, nx), z1 = std::min(z + step, nz);
            out.insert(out.end(), {index(x, z), index(x, z1), index(x1, z1), index(x, z), index(x1, z1), index(x1, z)});
          }
        }
        const auto curtain = [&](uint32_t a, uint32_t b) {
          out.insert(out.end(), {a, b, lowered[b], a, lowered[b], lowered[a]});
        };
        const std::vector<int> along_x = edge_samples(nx, step), along_z = edge_samples(nz, step);
        for (size_t i = 0; i + 1 < along_x.size(); ++i) {
          curtain(index(along_x[i], 0), index(along_x[i + 1], 0));
          curtain(index(along_x[i], nz), index(along_x[i + 1], nz));
        }
        for (size_t i = 0; i + 1 < along_z.size(); ++i) {
          curtain(index(0, along_z[i]), index(0, along_z[i + 1]));
          curtain(index(nx, along_z[i]), index(nx, along_z[i + 1]));
        }
        return out;
      };
      upload(chunk, vertices, triangles(1), triangles(coarse_step));
      chunks_.push_back(chunk);
    }
  }
  if (skirt_width_ > skirt_fall_width) build_skirt(terrain);
}

void TerrainMesh::build_skirt(const Terrain& terrain) {
  const int cells = samples_ - 1;
  const float dx = terrain.spacing_x(), dz = terrain.spacing_z();
  const auto& h = terrain.heights();
  // The border as a loop, each sample with the way out of the map.
  struct Edge {
    int x, z;
    glm::vec2 out;
  };
  std::vector<Edge> loop;
  // Every sample, so that the skirt meets the fine edge without a crack.
  const int step = 1;
  for (int x = 0; x < cells; x += step) loop.push_back({x, 0, {0, -1}});
  for (int z = 0; z < cells; z += step) loop.push_back({cells, z, {1, 0}});
  for (int x = cells; x > 0; x -= step) loop.push_back({x, cells, {0, 1}});
  for (int z = cells; z > 0; z -= step) loop.push_back({0, z, {-1, 0}});
  for (Edge& e : loop) {
    const bool corner = (e.x == 0 || e.x == cells) && (e.z == 0 || e.z == cells);
    if (corner) e.out = glm::normalize(glm::vec2(e.x == 0 ? -1.0f : 1.0f, e.z == 0 ? -1.0f : 1.0f));
  }
  std::vector<Vertex> vertices;
  float lowest = 1e30f;
  for (float v : h) lowest = std::min(lowest, v);
  const glm::vec3 up{0, 1, 0};
  for (const Edge& e : loop) {
    const float height = h[static_cast<size_t>(e.z) * static_cast<size_t>(samples_) + static_cast<size_t>(e.x)];
    const glm::vec3 edge{static_cast<float>(e.x) * dx, height, static_cast<float>(e.z) * dz};
    const glm::vec3 out{e.out.x, 0.0f, e.out.y};
    const glm::vec3 normal = terrain.interpolated_normal(static_cast<float>(e.x) / static_cast<float>(cells),
                                                         static_cast<float>(e.z) / static_cast<float>(cells));
    // Slow rolls on the far ground, so that the horizon is not a ruler's line.
    const glm::vec3 far = edge + out * skirt_width_;
    const float roll = std::sin(far.x * 0.004f) * std::cos(far.z * 0.005f) * size_.y * 0.6f;
    vertices.push_back({edge, normal});
    vertices.push_back({edge + out * skirt_fall_width + glm::vec3(0, -skirt_drop_, 0), up});
    vertices.push_back({glm::vec3(far.x, lowest - skirt_drop_ + roll, far.z), up});
  }
  std::vector<uint32_t> indices;
  const auto n = static_cast<uint32_t>(loop.size());
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t j = (i + 1) % n;
    for (uint32_t ring = 0; ring < 2; ++ring) {
      const uint32_t a = i * 3 + ring, b = j * 3 + ring;
      indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  }
  skirt_.min = glm::vec3(-skirt_width_, lowest - skirt_drop_ - size_.y, -skirt_width_);
  skirt_.max = glm::vec3(size_.x + skirt_width_, size_.y * 2.0f, size_.z + skirt_width_);
  upload(skirt_, vertices, indices, {});
}

TerrainMesh::~TerrainMesh() {
  for (Chunk& c : chunks_) release(c);
  release(skirt_);
}

bool TerrainMesh::matches(const Terrain& terrain) const {
  return heights_ == terrain.heights().data() && samples_ == terrain.samples_per_side() && size_ == terrain.size() &&
         skirt_width_ == terrain.skirt_width && skirt_drop_ == terrain.skirt_drop;
}

}  // namespace fm
