#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/ground_mark_pass.h"
#include "platform/render/mesh_pass.h"
#include "platform/render/models/model_library.h"
#include "platform/render/shadow_map.h"
#include "platform/render/terrain_mesh.h"

namespace fm {

class Scene;
class Camera;
class Terrain;
struct QualityLevel;
class SkyMaterial;

// What one frame of drawing cost.
struct RenderStats {
  int cameras = 0;
  int draw_calls = 0;
  int objects_drawn = 0;  // model renderers that passed culling, over all cameras
  int instances = 0;      // shape instances sent to the GPU
};

// The forward renderer: draws what every shown camera sees into an
// offscreen picture of the screen's size, which the window then shows and
// a screenshot reads. The engine's quality level decides the sun's
// shadows, the anti-aliasing samples and the grass. Needs a current OpenGL
// 3.3 context for its lifetime.
class Renderer {
 public:
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  // Sky, lit models and see-through models for each shown camera, in order
  // of camera depth. Leaves the offscreen picture bound for the interface.
  RenderStats render(Scene& scene, glm::ivec2 size);
  // Copies the picture to the window's own framebuffer.
  void present(glm::ivec2 window_size) const;
  // The last picture as RGBA bytes, top row first.
  std::vector<uint8_t> read_pixels() const;
  glm::ivec2 size() const { return size_; }
  // Writes the last picture as PNG; false (and `error`) when it cannot.
  bool save_png(const std::filesystem::path& file, std::string& error) const;

 private:
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
  };
  struct ShapeMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei index_count = 0;
  };
  using Batches = std::array<std::vector<Instance>, static_cast<size_t>(Primitive::count)>;

  void resize_target(glm::ivec2 size, int samples);
  void draw_sky(const SkyMaterial& sky, const glm::mat4& view_projection, const glm::vec3& sun_direction,
                const glm::vec3& sun_color, RenderStats& stats);
  void draw_camera(Scene& scene, const Camera& camera, bool first, const QualityLevel& quality, RenderStats& stats);
  void gather_models(Scene& scene, const Camera& camera, const std::array<glm::vec4, 6>& planes,
                     const QualityLevel& quality, RenderStats& stats);
  void draw_batches(const Batches& batches, RenderStats& stats);
  // Trees go into the batches; the ground is drawn at once, chunk by chunk.
  void gather_trees(const Terrain& terrain, const Camera& camera, const std::array<glm::vec4, 6>& planes);
  // Blades and fallen leaves round the camera, from a fixed grid so that
  // they stay put while the camera moves.
  void gather_grass(const Terrain& terrain, const Camera& camera, const std::array<glm::vec4, 6>& planes,
                    const QualityLevel& quality);
  void draw_terrains(const std::vector<Terrain*>& terrains, const Camera& camera,
                     const std::array<glm::vec4, 6>& planes, RenderStats& stats);
  // The sun's depth picture of the terrain and the solid batches.
  void draw_shadows(const std::vector<Terrain*>& terrains, const Camera& camera, const glm::vec3& towards_sun,
                    const QualityLevel& quality, RenderStats& stats);
  std::vector<Terrain*> shown_terrains(Scene& scene, const Camera& camera);

  std::unique_ptr<GlProgram> model_program_;
  std::unique_ptr<GlProgram> depth_program_;
  std::unique_ptr<GlProgram> sky_program_;
  ShadowMap shadow_map_;
  std::unique_ptr<MeshPass> mesh_pass_;  // caves and the hill
  std::unique_ptr<GroundMarkPass> ground_mark_pass_;
  std::array<ShapeMesh, static_cast<size_t>(Primitive::count)> shapes_{};
  GLuint instance_buffer_ = 0;
  GLuint empty_vao_ = 0;
  // The picture the interface draws on and the screen shows; with
  // anti-aliasing the world is drawn into the multisampled one and
  // resolved into it.
  GLuint framebuffer_ = 0, color_buffer_ = 0, depth_buffer_ = 0;
  GLuint multisample_framebuffer_ = 0, multisample_color_ = 0, multisample_depth_ = 0;
  int samples_ = 0;
  int max_samples_ = 0;
  glm::ivec2 size_{0, 0};
  Batches opaque_, transparent_;
  std::vector<ModelPart> parts_;
  std::map<const Terrain*, std::unique_ptr<TerrainMesh>> terrain_meshes_;
  std::array<std::vector<ModelPart>, static_cast<size_t>(ModelKind::count)> rest_poses_;
};

}  // namespace fm
