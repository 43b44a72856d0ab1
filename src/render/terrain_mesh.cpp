#include "render/terrain_mesh.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/terrain/terrain.h"
#include "render/mesh_data.h"

namespace fm {

TerrainMesh::TerrainMesh(const Terrain& terrain)
    : heights_(terrain.heights().data()), samples_(terrain.samples_per_side()), size_(terrain.size()) {
  if (terrain.empty() || samples_ < 2) return;
  const int cells = samples_ - 1;
  const float dx = terrain.spacing_x(), dz = terrain.spacing_z();
  const auto& h = terrain.heights();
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
          const glm::vec3 p{static_cast<float>(gx) * dx, h[static_cast<size_t>(gz) * static_cast<size_t>(samples_) + static_cast<size_t>(gx)],
                            static_cast<float>(gz) * dz};
          const glm::vec3 n = terrain.interpolated_normal(static_cast<float>(gx) / static_cast<float>(cells),
                                                          static_cast<float>(gz) / static_cast<float>(cells));
          vertices.push_back({p, n});
          chunk.min = glm::min(chunk.min, p);
          chunk.max = glm::max(chunk.max, p);
        }
      }
      const auto index = [nx](int x, int z) { return static_cast<uint32_t>(z * (nx + 1) + x); };
      const auto triangles = [&](int step) {
        std::vector<uint32_t> out;
        for (int z = 0; z < nz; z += step) {
          for (int x = 0; x < nx; x += step) {
            const int x1 = std::min(x + step, nx), z1 = std::min(z + step, nz);
            out.insert(out.end(), {index(x, z), index(x, z1), index(x1, z1), index(x, z), index(x1, z1), index(x1, z)});
          }
        }
        return out;
      };
      const std::vector<uint32_t> fine = triangles(1), coarse = triangles(coarse_step);
      glGenVertexArrays(1, &chunk.vao);
      glGenBuffers(1, &chunk.vertices);
      glGenBuffers(1, &chunk.fine);
      glGenBuffers(1, &chunk.coarse);
      glBindVertexArray(chunk.vao);
      glBindBuffer(GL_ARRAY_BUFFER, chunk.vertices);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, normal)));
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunk.coarse);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(coarse.size() * sizeof(uint32_t)), coarse.data(), GL_STATIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunk.fine);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(fine.size() * sizeof(uint32_t)), fine.data(), GL_STATIC_DRAW);
      chunk.fine_count = static_cast<GLsizei>(fine.size());
      chunk.coarse_count = static_cast<GLsizei>(coarse.size());
      glBindVertexArray(0);
      chunks_.push_back(chunk);
    }
  }
}

TerrainMesh::~TerrainMesh() {
  for (Chunk& c : chunks_) {
    glDeleteVertexArrays(1, &c.vao);
    glDeleteBuffers(1, &c.vertices);
    glDeleteBuffers(1, &c.fine);
    glDeleteBuffers(1, &c.coarse);
  }
}

bool TerrainMesh::matches(const Terrain& terrain) const {
  return heights_ == terrain.heights().data() && samples_ == terrain.samples_per_side() && size_ == terrain.size();
}

}  // namespace fm
