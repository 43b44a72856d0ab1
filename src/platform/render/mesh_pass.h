#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>

#include "platform/render/gl_program.h"

namespace fm {

class Camera;
class Scene;
struct TriangleMesh;

// The light a camera's picture is drawn in.
struct SceneLight {
  glm::vec3 sun_direction;  // towards the sun
  glm::vec3 sun_color;
  glm::vec3 ambient;
  glm::vec3 fog_color;
  float fog_density;
};

// Draws the MeshRenderers (caves, the hill) a camera shows. Keeps one GPU
// copy per mesh revision and lets copies go once their mesh is gone.
class MeshPass {
 public:
  MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;
  ~MeshPass();

  // Returns the draw calls made. Expects depth testing on.
  int draw(Scene& scene, const Camera& camera, const std::array<glm::vec4, 6>& planes, const SceneLight& light);

 private:
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei index_count = 0;
    glm::vec3 min{0.0f}, max{0.0f};
    uint64_t last_frame = 0;
  };
  GpuMesh& upload(uint64_t revision, const TriangleMesh& mesh);
  void release_unused(uint64_t frame);

  std::unique_ptr<GlProgram> program_;
  std::map<uint64_t, GpuMesh> meshes_;
  uint64_t frame_ = 0;
};

}  // namespace fm
