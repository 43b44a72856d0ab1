#include "platform/render/renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/graphics/environment.h"
#include "platform/graphics/light.h"
#include "platform/graphics/model_renderer.h"
#include "platform/graphics/quality_levels.h"
#include "platform/graphics/sky_material.h"
#include "platform/render/fog.h"
#include "platform/render/mesh_data.h"
#include "platform/render/shaders.h"
#include "platform/storage/data_folder.h"
#include "platform/terrain/terrain.h"

namespace fm {

namespace {

// Past this many times the detail distance a creature is a few pixels
// long: it is drawn in its far form, whose legs no longer walk.
constexpr float far_model_factor = 2.5f;

// Fog at least this thick at the camera's far distance, so that where the
// drawn world stops it has already faded into the sky.
constexpr float fog_at_far_clip = 2.0f;

uint32_t mix_bits(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// A repeatable number in 0..1 for a grid cell and a purpose.
float cell_random(int x, int z, uint32_t salt) {
  const uint32_t h =
      mix_bits(static_cast<uint32_t>(x) * 73856093U ^ static_cast<uint32_t>(z) * 19349663U ^ salt * 83492791U);
  return static_cast<float>(h & 0xFFFFFFU) / static_cast<float>(0xFFFFFF);
}

// The six planes of a view-projection, normals inwards, normalised.
std::array<glm::vec4, 6> frustum_planes(const glm::mat4& m) {
  const glm::mat4 t = glm::transpose(m);
  std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

bool sphere_visible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

struct Lighting {
  glm::vec3 sun_direction{0.35f, 0.85f, 0.4f};  // towards the sun
  glm::vec3 sun_color{1.0f, 0.96f, 0.88f};
  glm::vec3 ambient{0.38f, 0.4f, 0.46f};
};

Lighting scene_lighting(Scene& scene) {
  Lighting lighting;
  lighting.sun_direction = glm::normalize(lighting.sun_direction);
  for (Light* light : scene.find_components<Light>()) {
    if (!light->enabled) continue;
    lighting.sun_direction = -light->object().forward();
    lighting.sun_color = light->color * light->intensity;
    lighting.ambient = light->ambient_color;
    break;
  }
  return lighting;
}

}  // namespace

Renderer::Renderer() {
  model_program_ = std::make_unique<GlProgram>("model", shaders::model_vertex, shaders::model_fragment());
  depth_program_ = std::make_unique<GlProgram>("sun depth", shaders::model_vertex, shaders::depth_fragment);
  sky_program_ = std::make_unique<GlProgram>("sky", shaders::sky_vertex, shaders::sky_fragment);
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);
  mesh_pass_ = std::make_unique<MeshPass>();
  ground_mark_pass_ = std::make_unique<GroundMarkPass>();
  glGenBuffers(1, &instance_buffer_);
  glGenVertexArrays(1, &empty_vao_);
  for (size_t i = 0; i < shapes_.size(); ++i) {
    const MeshData data = primitive_mesh(static_cast<Primitive>(i));
    ShapeMesh& mesh = shapes_[i];
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.indices);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.index_count = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    for (GLuint column = 0; column < 5; ++column) {
      glEnableVertexAttribArray(2 + column);
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(sizeof(glm::vec4) * column));
      glVertexAttribDivisor(2 + column, 1);
    }
  }
  glBindVertexArray(0);
  for (size_t k = 0; k < rest_poses_.size(); ++k) {
    const auto kind = static_cast<ModelKind>(k);
    if (!is_posed(kind)) build_model(kind, nullptr, true, rest_poses_[k]);
  }
}

Renderer::~Renderer() {
  for (ShapeMesh& mesh : shapes_) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
  }
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_buffer_);
  glDeleteRenderbuffers(1, &depth_buffer_);
  glDeleteFramebuffers(1, &multisample_framebuffer_);
  glDeleteRenderbuffers(1, &multisample_color_);
  glDeleteRenderbuffers(1, &multisample_depth_);
}

void Renderer::resize_target(glm::ivec2 size, int samples) {
  size = glm::max(size, glm::ivec2(1));
  samples = samples > 1 ? std::min(samples, std::max(max_samples_, 1)) : 0;
  if (samples <= 1) samples = 0;
  if (size == size_ && samples == samples_ && framebuffer_) return;
  const auto fail = [&](const char* what) {
    throw std::runtime_error(std::string("the ") + what + " of " + std::to_string(size.x) + "x" +
                             std::to_string(size.y) + " cannot be made");
  };
  if (size != size_ || !framebuffer_) {
    if (!framebuffer_) {
      glGenFramebuffers(1, &framebuffer_);
      glGenRenderbuffers(1, &color_buffer_);
      glGenRenderbuffers(1, &depth_buffer_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color_buffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_buffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) fail("offscreen picture");
  }
  size_ = size;
  samples_ = samples;
  if (samples_ == 0) return;
  if (!multisample_framebuffer_) {
    glGenFramebuffers(1, &multisample_framebuffer_);
    glGenRenderbuffers(1, &multisample_color_);
    glGenRenderbuffers(1, &multisample_depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, multisample_color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, multisample_depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, multisample_framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisample_color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multisample_depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) fail("anti-aliased picture");
}

RenderStats Renderer::render(Scene& scene, glm::ivec2 size) {
  const QualityLevel& quality = QualityLevels::at(scene.engine() ? scene.engine()->quality_level() : 0);
  resize_target(size, quality.multisamples);
  const GLuint target = samples_ ? multisample_framebuffer_ : framebuffer_;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, size_.x, size_.y);
  std::vector<Camera*> cameras;
  for (Camera* camera : scene.find_components<Camera>()) {
    if (camera->enabled) cameras.push_back(camera);
  }
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  RenderStats stats;
  stats.cameras = static_cast<int>(cameras.size());
  if (cameras.empty()) {
    glClearColor(0.05f, 0.05f, 0.06f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras.size(); ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size_.x, size_.y);
    draw_camera(scene, *cameras[i], i == 0, quality, stats);
  }
  if (samples_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisample_framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
  return stats;
}

std::vector<Terrain*> Renderer::shown_terrains(Scene& scene, const Camera& camera) {
  std::vector<Terrain*> terrains = scene.find_components<Terrain>();
  // Meshes of terrains that went away are let go.
  for (auto it = terrain_meshes_.begin(); it != terrain_meshes_.end();) {
    if (std::find(terrains.begin(), terrains.end(), it->first) == terrains.end()) {
      it = terrain_meshes_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Terrain*> shown;
  for (Terrain* terrain : terrains) {
    if (!terrain->enabled || terrain->empty() || !camera.shows_layer(terrain->object().layer())) continue;
    auto& mesh = terrain_meshes_[terrain];
    if (!mesh || !mesh->matches(*terrain)) mesh = std::make_unique<TerrainMesh>(*terrain);
    shown.push_back(terrain);
  }
  return shown;  // counted as drawn by the caller
}

void Renderer::draw_camera(Scene& scene, const Camera& camera, bool first, const QualityLevel& quality,
                           RenderStats& stats) {
  glDepthMask(GL_TRUE);
  glClear(first ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
  const glm::mat4 view_projection = camera.view_projection();
  const glm::vec3 eye = camera.object().position();
  const Lighting lighting = scene_lighting(scene);
  const Environment* environment = scene.find_system<Environment>();
  static const SkyMaterial daylight;
  const SkyMaterial& sky = environment && environment->sky ? *environment->sky : daylight;

  // The sky first, without depth, so everything covers it.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  if (camera.draw_sky) {
    draw_sky(sky, view_projection, lighting.sun_direction, lighting.sun_color, stats);
  } else {
    glClearColor(camera.background.x, camera.background.y, camera.background.z, camera.background.w);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  const auto planes = frustum_planes(view_projection);
  gather_models(scene, camera, planes, quality, stats);
  const std::vector<Terrain*> terrains = shown_terrains(scene, camera);
  stats.objects_drawn += static_cast<int>(terrains.size());
  for (Terrain* terrain : terrains) {
    if (terrain->draw_trees) gather_trees(*terrain, camera, planes);
    gather_grass(*terrain, camera, planes, quality);
  }

  // The sun's shadows, where the level has them and the sun shines.
  const bool shadows = quality.shadow_map_size > 0 && sky.sun_size > 0.0f && lighting.sun_direction.y > 0.05f;
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  if (shadows) {
    draw_shadows(terrains, camera, lighting.sun_direction, quality, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, size_.x, size_.y);
  }

  model_program_->use();
  glUniformMatrix4fv(model_program_->uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
  glUniform3fv(model_program_->uniform("u_sun_direction"), 1, glm::value_ptr(lighting.sun_direction));
  glUniform3fv(model_program_->uniform("u_sun_color"), 1, glm::value_ptr(lighting.sun_color));
  glUniform3fv(model_program_->uniform("u_ambient"), 1, glm::value_ptr(lighting.ambient));
  // A camera that reaches further than its far distance (high above the
  // ground) thins the fog in step, so that the ground below stays seen.
  const float view_distance = std::max(camera.view_distance(), 1.0f);
  const float fog_density = camera.fog ? std::max(sky.fog_density * std::max(camera.far_clip, 1.0f) / view_distance,
                                                  fog_at_far_clip / view_distance)
                                       : 0.0f;
  set_fog(*model_program_, sky.horizon_color, fog_density);
  glUniform3fv(model_program_->uniform("u_camera_position"), 1, glm::value_ptr(eye));
  glUniform1f(model_program_->uniform("u_shadow_on"), shadows ? 1.0f : 0.0f);
  glUniform1f(model_program_->uniform("u_ground"), 0.0f);
  const glm::mat4 shadow_matrix = shadows ? shadow_map_.texture_matrix() : glm::mat4(1.0f);
  glUniformMatrix4fv(model_program_->uniform("u_shadow_matrix"), 1, GL_FALSE, glm::value_ptr(shadow_matrix));
  glUniform1f(model_program_->uniform("u_shadow_normal_bias"), shadows ? shadow_map_.texel_world_size() * 1.5f : 0.0f);
  glUniform1f(model_program_->uniform("u_shadow_distance"), quality.shadow_distance);
  glUniform1f(model_program_->uniform("u_shadow_texel"),
              shadows ? 1.0f / static_cast<float>(shadow_map_.size()) : 0.0f);
  glUniform1i(model_program_->uniform("u_shadow_map"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadow_map_.texture() : 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glUniform1f(model_program_->uniform("u_ground"), quality.ground_detail ? 1.0f : 0.0f);
  draw_terrains(terrains, camera, planes, stats);
  glUniform1f(model_program_->uniform("u_ground"), 0.0f);
  draw_batches(opaque_, stats);
  stats.draw_calls +=
      mesh_pass_->draw(scene, camera, planes,
                       {lighting.sun_direction, lighting.sun_color, lighting.ambient, sky.horizon_color, fog_density});
  model_program_->use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadow_map_.texture() : 0);
  // Markers and wings: blended over the solid world, not hiding each other.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw_batches(transparent_, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  stats.draw_calls += ground_mark_pass_->draw(scene, camera);
}

void Renderer::draw_sky(const SkyMaterial& sky, const glm::mat4& view_projection, const glm::vec3& sun_direction,
                        const glm::vec3& sun_color, RenderStats& stats) {
  sky_program_->use();
  glUniformMatrix4fv(sky_program_->uniform("u_inverse_view_projection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(view_projection)));
  glUniform3fv(sky_program_->uniform("u_top"), 1, glm::value_ptr(sky.top_color));
  glUniform3fv(sky_program_->uniform("u_horizon"), 1, glm::value_ptr(sky.horizon_color));
  glUniform3fv(sky_program_->uniform("u_ground"), 1, glm::value_ptr(sky.ground_color));
  glUniform3fv(sky_program_->uniform("u_sun_direction"), 1, glm::value_ptr(sun_direction));
  glUniform3fv(sky_program_->uniform("u_sun_color"), 1, glm::value_ptr(sun_color));
  glUniform1f(sky_program_->uniform("u_sun_size"), sky.sun_size);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.draw_calls;
}

void Renderer::gather_models(Scene& scene, const Camera& camera, const std::array<glm::vec4, 6>& planes,
                             const QualityLevel& quality, RenderStats& stats) {
  for (auto& batch : opaque_) batch.clear();
  for (auto& batch : transparent_) batch.clear();
  const glm::vec3 eye = camera.object().position();
  for (ModelRenderer* renderer : scene.find_components<ModelRenderer>()) {
    if (!renderer->enabled) continue;
    const Object& object = renderer->object();
    if (!camera.shows_layer(object.layer())) continue;
    const auto kind = model_kind_from_name(renderer->model);
    if (!kind) continue;
    const glm::mat4& world = object.world_matrix();
    const ModelBounds bounds = model_bounds(*kind);
    const glm::vec3 scale = object.lossy_scale();
    const float size = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const glm::vec3 centre = glm::vec3(world * glm::vec4(bounds.centre, 1.0f));
    if (glm::distance(centre, eye) - bounds.radius * size > camera.view_distance()) continue;
    if (!sphere_visible(planes, centre, bounds.radius * size)) continue;
    ++stats.objects_drawn;
    renderer->mark_drawn(scene.clock().drawn_frame_count());
    const std::vector<ModelPart>* parts = &rest_poses_[static_cast<size_t>(*kind)];
    if (is_posed(*kind)) {
      parts_.clear();
      const float detail = quality.detail_distance * std::max(size, 0.05f);
      const float distance = glm::distance(centre, eye);
      if (distance > detail * far_model_factor) {
        build_far_model(*kind, object.get_component<Animator>(), parts_);
      } else {
        build_model(*kind, object.get_component<Animator>(), distance < detail, parts_);
      }
      parts = &parts_;
    }
    for (const ModelPart& part : *parts) {
      const glm::vec4 color = part.color * renderer->color;
      auto& batches = color.w < 0.999f ? transparent_ : opaque_;
      batches[static_cast<size_t>(part.primitive)].push_back({world * part.transform, color});
    }
  }
}

void Renderer::draw_shadows(const std::vector<Terrain*>& terrains, const Camera& camera, const glm::vec3& towards_sun,
                            const QualityLevel& quality, RenderStats& stats) {
  const float distance = std::min(quality.shadow_distance, camera.view_distance());
  shadow_map_.begin(quality.shadow_map_size, camera.object().position(), camera.object().forward(), towards_sun,
                    distance);
  depth_program_->use();
  glUniformMatrix4fv(depth_program_->uniform("u_view_projection"), 1, GL_FALSE,
                     glm::value_ptr(shadow_map_.light_view_projection()));
  glUniformMatrix4fv(depth_program_->uniform("u_shadow_matrix"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
  glUniform1f(depth_program_->uniform("u_shadow_normal_bias"), 0.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  const auto planes = frustum_planes(shadow_map_.light_view_projection());
  draw_terrains(terrains, camera, planes, stats);
  draw_batches(opaque_, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::gather_trees(const Terrain& terrain, const Camera& camera, const std::array<glm::vec4, 6>& planes) {
  const glm::vec3 origin = terrain.origin();
  const glm::vec3 size = terrain.size();
  const glm::vec3 eye = camera.object().position();
  const std::vector<ModelPart>& tree = rest_poses_[static_cast<size_t>(ModelKind::tree)];
  const ModelBounds bounds = model_bounds(ModelKind::tree);
  for (const TreeInstance& t : terrain.trees()) {
    const glm::vec3 at = origin + t.position * size;
    const float distance = glm::distance(at, eye);
    if (distance > terrain.tree_distance || distance > camera.view_distance()) continue;
    const glm::vec3 scale{t.width_scale, t.height_scale, t.width_scale};
    if (!sphere_visible(planes, at + bounds.centre * scale, bounds.radius * std::max(t.width_scale, t.height_scale)))
      continue;
    if (distance > terrain.tree_billboard_distance) {
      // A flat crown and trunk turned to face the camera.
      glm::vec3 facing = eye - at;
      facing.y = 0.0f;
      const float yaw = std::atan2(facing.x, facing.z);
      glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), at), yaw, glm::vec3(0, 1, 0));
      m = glm::scale(m, scale);
      const glm::mat4 to_upright = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
      opaque_[static_cast<size_t>(Primitive::disc)].push_back(
          {m * glm::translate(glm::mat4(1.0f), glm::vec3(0, 2.4f, 0)) * to_upright *
               glm::scale(glm::mat4(1.0f), glm::vec3(1.1f, 1, 1.9f)),
           glm::vec4(0.17f, 0.44f, 0.17f, 1)});
      opaque_[static_cast<size_t>(Primitive::box)].push_back(
          {m * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0)) *
               glm::scale(glm::mat4(1.0f), glm::vec3(0.3f, 1.0f, 0.02f)),
           glm::vec4(0.38f, 0.26f, 0.15f, 1)});
      continue;
    }
    const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
    for (const ModelPart& part : tree)
      opaque_[static_cast<size_t>(part.primitive)].push_back({m * part.transform, part.color});
  }
}

namespace {
// How far a blade standing at `at`, `height` tall, gets in the way of the
// line of sight from the eye to what the camera shows: 1 in the middle of
// it or right by the eye, falling to 0 at `clear` metres beside it; 0 where
// it stands below the line or off its ends.
float sight_blocking(glm::vec3 eye, glm::vec3 subject, glm::vec3 at, float height) {
  constexpr float inside = 0.5f, clear = 1.1f;
  const glm::vec2 a{eye.x, eye.z}, b{subject.x, subject.z}, p{at.x, at.z};
  // Right by the eye a blade, leaning as blades do, fills half the screen.
  if (glm::length(p - a) < clear && at.y + height > eye.y - 1.0f) return 1.0f;
  const glm::vec2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  if (length2 < 1e-6f) return 0.0f;
  const float t = glm::dot(p - a, ab) / length2;
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  const float line_height = glm::mix(eye.y, subject.y, t);
  if (at.y + height < line_height - 0.1f) return 0.0f;
  const float beside = glm::length(p - (a + ab * t));
  return glm::clamp((clear - beside) / (clear - inside), 0.0f, 1.0f);
}
}  // namespace

void Renderer::gather_grass(const Terrain& terrain, const Camera& camera, const std::array<glm::vec4, 6>& planes,
                            const QualityLevel& quality) {
  if (quality.grass_density <= 0.0f || quality.grass_distance <= 0.0f) return;
  const glm::vec3 eye = camera.object().position();
  const glm::vec3 origin = terrain.origin();
  const glm::vec3 size = terrain.size();
  const float reach = std::min(quality.grass_distance, camera.view_distance());
  // Too high above the ground, blades would be single pixels.
  if (eye.y - terrain.height_at(eye) > reach) return;
  const float cell = 1.0f / std::sqrt(quality.grass_density);
  const int x0 = static_cast<int>(std::floor((eye.x - reach) / cell)),
            x1 = static_cast<int>(std::ceil((eye.x + reach) / cell));
  const int z0 = static_cast<int>(std::floor((eye.z - reach) / cell)),
            z1 = static_cast<int>(std::ceil((eye.z + reach) / cell));
  auto& blades = opaque_[static_cast<size_t>(Primitive::cone)];
  auto& leaves = opaque_[static_cast<size_t>(Primitive::disc)];
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      glm::vec3 at{(static_cast<float>(x) + cell_random(x, z, 1)) * cell, 0.0f,
                   (static_cast<float>(z) + cell_random(x, z, 2)) * cell};
      if (at.x < origin.x || at.z < origin.z || at.x > origin.x + size.x || at.z > origin.z + size.z) continue;
      const float flat_distance = glm::length(glm::vec2(at.x - eye.x, at.z - eye.z));
      if (flat_distance > reach) continue;
      at.y = terrain.height_at(at);
      if (!sphere_visible(planes, at + glm::vec3(0, 0.8f, 0), 1.2f)) continue;
      const float kind = cell_random(x, z, 3);
      const float yaw = cell_random(x, z, 4) * 6.2831853f;
      // Far blades thin out smoothly instead of stopping at a line.
      if (cell_random(x, z, 5) < flat_distance / reach - 0.25f) continue;
      glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), at), yaw, glm::vec3(0, 1, 0));
      if (kind < 0.06f) {
        // A fallen leaf, lying nearly flat.
        m = glm::rotate(m, 0.05f, glm::vec3(1, 0, 0));
        const float leaf = 0.35f + cell_random(x, z, 6) * 0.4f;
        const float tone = cell_random(x, z, 7);
        leaves.push_back({glm::scale(glm::translate(m, glm::vec3(0, 0.06f, 0)), glm::vec3(leaf * 0.55f, 1.0f, leaf)),
                          glm::vec4(0.45f + tone * 0.2f, 0.32f + tone * 0.1f, 0.14f, 1)});
        continue;
      }
      const float height = 0.7f + cell_random(x, z, 9) * 1.3f;
      if (camera.subject && cell_random(x, z, 12) < sight_blocking(eye, *camera.subject, at, height)) continue;
      const float tilt = (cell_random(x, z, 8) - 0.5f) * 0.5f;
      m = glm::rotate(m, tilt, glm::vec3(1, 0, 0));
      const float width = 0.05f + cell_random(x, z, 10) * 0.04f;
      const float tone = cell_random(x, z, 11);
      const glm::vec3 base = terrain.ground_color;
      blades.push_back(
          {glm::scale(m, glm::vec3(width, height, width * 0.6f)),
           glm::vec4(base.x * (1.1f + tone * 0.6f), base.y * (1.15f + tone * 0.4f), base.z * (0.9f + tone * 0.4f), 1)});
    }
  }
}

void Renderer::draw_terrains(const std::vector<Terrain*>& terrains, const Camera& camera,
                             const std::array<glm::vec4, 6>& planes, RenderStats& stats) {
  const glm::vec3 eye = camera.object().position();
  for (Terrain* terrain : terrains) {
    const auto found = terrain_meshes_.find(terrain);
    if (found == terrain_meshes_.end() || !found->second) continue;
    const TerrainMesh& mesh = *found->second;
    const glm::vec3 origin = terrain->origin();
    // One matrix and colour for the whole ground, as constant attributes.
    glVertexAttrib4f(2, 1, 0, 0, 0);
    glVertexAttrib4f(3, 0, 1, 0, 0);
    glVertexAttrib4f(4, 0, 0, 1, 0);
    glVertexAttrib4f(5, origin.x, origin.y, origin.z, 1);
    glVertexAttrib4f(6, terrain->ground_color.x, terrain->ground_color.y, terrain->ground_color.z, 1);
    for (const TerrainMesh::Chunk& chunk : mesh.chunks()) {
      const glm::vec3 centre = origin + (chunk.min + chunk.max) * 0.5f;
      const float radius = glm::length(chunk.max - chunk.min) * 0.5f;
      if (!sphere_visible(planes, centre, radius)) continue;
      const bool coarse = glm::distance(centre, eye) - radius > terrain->basemap_distance;
      glBindVertexArray(chunk.vao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, coarse ? chunk.coarse : chunk.fine);
      glDrawElements(GL_TRIANGLES, coarse ? chunk.coarse_count : chunk.fine_count, GL_UNSIGNED_INT, nullptr);
      ++stats.draw_calls;
    }
    if (mesh.skirt().fine_count > 0) {
      glBindVertexArray(mesh.skirt().vao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.skirt().fine);
      glDrawElements(GL_TRIANGLES, mesh.skirt().fine_count, GL_UNSIGNED_INT, nullptr);
      ++stats.draw_calls;
    }
  }
  glBindVertexArray(0);
}

void Renderer::draw_batches(const Batches& batches, RenderStats& stats) {
  for (size_t i = 0; i < batches.size(); ++i) {
    const std::vector<Instance>& batch = batches[i];
    if (batch.empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)), batch.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(shapes_[i].vao);
    glDrawElementsInstanced(GL_TRIANGLES, shapes_[i].index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.size()));
    ++stats.draw_calls;
    stats.instances += static_cast<int>(batch.size());
  }
}

void Renderer::present(glm::ivec2 window_size) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window_size.x, window_size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

std::vector<uint8_t> Renderer::read_pixels() const {
  std::vector<uint8_t> pixels(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * 4);
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows start at the bottom; pictures start at the top.
  const size_t row = static_cast<size_t>(size_.x) * 4;
  for (size_t y = 0; y < static_cast<size_t>(size_.y) / 2; ++y) {
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(size_.y) - 1 - y) * row));
  }
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool Renderer::save_png(const std::filesystem::path& file, std::string& error) const {
  const std::vector<uint8_t> pixels = read_pixels();
  if (pixels.empty()) {
    error = "nothing has been drawn yet";
    return false;
  }
  // Encoded in memory, then written whole or not at all: a full disk
  // or a path that takes no file is an error, never a success.
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, size_.x, size_.y, 4, pixels.data(), size_.x * 4)) {
    error = "cannot encode the picture";
    return false;
  }
  return DataFolder::write_atomically(file, png, error);
}

}  // namespace fm
