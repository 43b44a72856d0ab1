#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace fm {

class Terrain;

// The terrain's ground on the GPU, in square chunks so that the camera's
// frustum drops most of a large map. Each chunk has a full and a coarse
// index list; the coarse one serves beyond the base-map distance. Every
// chunk hangs a short curtain from the edge it draws, so where a fine
// chunk meets a coarse one the gap between their edges is closed instead
// of showing the sky through a crack. Around the whole map lies the
// terrain's skirt, when it asks for one.
class TerrainMesh {
 public:
  static constexpr int cells_per_chunk = 32;
  static constexpr int coarse_step = 4;

  explicit TerrainMesh(const Terrain& terrain);
  TerrainMesh(const TerrainMesh&) = delete;
  TerrainMesh& operator=(const TerrainMesh&) = delete;
  ~TerrainMesh();

  // Whether it still shows these heights and looks (made again on change).
  bool matches(const Terrain& terrain) const;

  struct Chunk {
    glm::vec3 min, max;  // bounds, relative to the terrain's origin
    GLuint vao = 0, vertices = 0, fine = 0, coarse = 0;
    GLsizei fine_count = 0, coarse_count = 0;
  };
  const std::vector<Chunk>& chunks() const { return chunks_; }
  // The ground beyond the edges (index count 0: none); drawn with the
  // chunk's `fine` list.
  const Chunk& skirt() const { return skirt_; }

 private:
  void build_skirt(const Terrain& terrain);

  const void* heights_ = nullptr;
  int samples_ = 0;
  glm::vec3 size_{0.0f};
  float skirt_width_ = 0.0f, skirt_drop_ = 0.0f;
  std::vector<Chunk> chunks_;
  Chunk skirt_;
};

}  // namespace fm
