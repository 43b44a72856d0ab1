#include "render/renderer.h"

#include <algorithm>
#include <stdexcept>

#include <stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/graphics/environment.h"
#include "platform/graphics/light.h"
#include "platform/graphics/model_renderer.h"
#include "platform/graphics/sky_material.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/terrain/terrain.h"
#include "render/mesh_data.h"
#include "render/shaders.h"

namespace fm {

namespace {

// Models further than this (times their size) lose their small parts.
constexpr float detail_distance = 25.0f;

// The numbers set how finely each shape is divided. There is no default case, so a compiler can
// warn when a new Primitive has no mesh.
MeshData shape_data(Primitive p) {
  switch (p) {
    case Primitive::sphere: return shapes::sphere(10, 14);
    case Primitive::sphere_low: return shapes::sphere(5, 8);
    case Primitive::cylinder: return shapes::cylinder(8);
    case Primitive::cone: return shapes::cone(10);
    case Primitive::box: return shapes::box();
    case Primitive::disc: return shapes::disc(16);
    case Primitive::tunnel: return shapes::tunnel(16);
    case Primitive::chamber: return shapes::chamber(20);
    case Primitive::count: break;
  }
  return {};
}

// The six planes of a view-projection, normals inwards, normalised.
std::array<glm::vec4, 6> frustum_planes(const glm::mat4& m) {
  // glm indexes matrices by column; after the transpose, t[i] is row i of the original.
  const glm::mat4 t = glm::transpose(m);
  // A point is inside when -w <= x <= w, and likewise for y and z. Row 3 plus or minus another row
  // turns each half of that test into a plane that is positive inside.
  std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // With a normal of length 1, the plane equation gives a true distance that can be compared with
  // a radius.
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

// Rejects a sphere only when it lies wholly behind one plane: a distance of -2 fails with radius
// 1.5 and passes with 3. Near the corners some unseen spheres pass, which costs time but never
// hides anything visible.
bool sphere_visible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

// These values light a scene that has no enabled Light.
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
    // A light's forward is the way it shines, and the shaders want the way towards it. The first
    // enabled light found is used and the rest are ignored.
    lighting.sun_direction = -light->object().forward();
    lighting.sun_color = light->color * light->intensity;
    lighting.ambient = light->ambient_color;
    break;
  }
  return lighting;
}

}  // namespace

Renderer::Renderer() {
  model_program_ = std::make_unique<GlProgram>("model", shaders::model_vertex, shaders::model_fragment);
  sky_program_ = std::make_unique<GlProgram>("sky", shaders::sky_vertex, shaders::sky_fragment);
  mesh_pass_ = std::make_unique<MeshPass>();
  glGenBuffers(1, &instance_buffer_);
  glGenVertexArrays(1, &empty_vao_);
  for (size_t i = 0; i < shapes_.size(); ++i) {
    const MeshData data = shape_data(static_cast<Primitive>(i));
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
}

void Renderer::resize_target(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(1));
  if (size == size_ && framebuffer_) return;
  size_ = size;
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
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("the offscreen picture of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                             " cannot be made");
  }
}

RenderStats Renderer::render(Scene& scene, glm::ivec2 size) {
  resize_target(size);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
  std::vector<Camera*> cameras;
  for (Camera* camera : scene.find_components<Camera>()) {
    if (camera->enabled) cameras.push_back(camera);
  }
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  RenderStats stats;
  stats.cameras = static_cast<int>(cameras.size());
  if (cameras.empty()) {
    glClearColor(0.05f, 0.05f, 0.06f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras.size(); ++i) draw_camera(scene, *cameras[i], i == 0, stats);
  return stats;
}

void Renderer::draw_camera(Scene& scene, const Camera& camera, bool first, RenderStats& stats) {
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
  sky_program_->use();
  glUniformMatrix4fv(sky_program_->uniform("u_inverse_view_projection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(view_projection)));
  glUniform3fv(sky_program_->uniform("u_top"), 1, glm::value_ptr(sky.top_color));
  glUniform3fv(sky_program_->uniform("u_horizon"), 1, glm::value_ptr(sky.horizon_color));
  glUniform3fv(sky_program_->uniform("u_ground"), 1, glm::value_ptr(sky.ground_color));
  glUniform3fv(sky_program_->uniform("u_sun_direction"), 1, glm::value_ptr(lighting.sun_direction));
  glUniform3fv(sky_program_->uniform("u_sun_color"), 1, glm::value_ptr(lighting.sun_color));
  glUniform1f(sky_program_->uniform("u_sun_size"), sky.sun_size);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.draw_calls;

  // Gather the instances of every visible model by shape.
  for (auto& batch : opaque_) batch.clear();
  for (auto& batch : transparent_) batch.clear();
  const auto planes = frustum_planes(view_projection);
  for (ModelRenderer* renderer : scene.find_components<ModelRenderer>()) {
    if (!renderer->enabled) continue;
    const Object& object = renderer->object();
    if (!camera.shows_layer(object.layer())) continue;
    const auto kind = model_kind_from_name(renderer->model);
    if (!kind) continue;
    const glm::mat4& world = object.world_matrix();
    const Bounds bounds = model_bounds(*kind);
    const glm::vec3 scale = object.lossy_scale();
    const float size = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const glm::vec3 centre = glm::vec3(world * glm::vec4(bounds.centre, 1.0f));
    if (!sphere_visible(planes, centre, bounds.radius * size)) continue;
    ++stats.objects_drawn;
    renderer->mark_drawn(scene.clock().frame_count());
    const std::vector<ModelPart>* parts = &rest_poses_[static_cast<size_t>(*kind)];
    if (is_posed(*kind)) {
      parts_.clear();
      const bool detailed = glm::distance(centre, eye) < detail_distance * std::max(size, 0.05f);
      build_model(*kind, object.get_component<Animator>(), detailed, parts_);
      parts = &parts_;
    }
    for (const ModelPart& part : *parts) {
      const glm::vec4 color = part.color * renderer->color;
      auto& batches = color.w < 0.999f ? transparent_ : opaque_;
      batches[static_cast<size_t>(part.primitive)].push_back({world * part.transform, color});
    }
  }

  for (Terrain* terrain : scene.find_components<Terrain>()) {
    if (terrain->enabled && terrain->draw_trees && camera.shows_layer(terrain->object().layer())) {
      gather_trees(*terrain, camera, planes);
    }
  }

  model_program_->use();
  glUniformMatrix4fv(model_program_->uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
  glUniform3fv(model_program_->uniform("u_sun_direction"), 1, glm::value_ptr(lighting.sun_direction));
  glUniform3fv(model_program_->uniform("u_sun_color"), 1, glm::value_ptr(lighting.sun_color));
  glUniform3fv(model_program_->uniform("u_ambient"), 1, glm::value_ptr(lighting.ambient));
  glUniform3fv(model_program_->uniform("u_fog_color"), 1, glm::value_ptr(sky.horizon_color));
  glUniform1f(model_program_->uniform("u_fog_density"), sky.fog_density);
  glUniform3fv(model_program_->uniform("u_camera_position"), 1, glm::value_ptr(eye));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  draw_terrains(scene, camera, planes, stats);
  draw_batches(opaque_, stats);
  stats.draw_calls += mesh_pass_->draw(
      scene, camera, planes,
      {lighting.sun_direction, lighting.sun_color, lighting.ambient, sky.horizon_color, sky.fog_density});
  model_program_->use();
  // Markers and wings: blended over the solid world, not hiding each other.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw_batches(transparent_, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::gather_trees(const Terrain& terrain, const Camera& camera, const std::array<glm::vec4, 6>& planes) {
  const glm::vec3 origin = terrain.origin();
  const glm::vec3 size = terrain.size();
  const glm::vec3 eye = camera.object().position();
  const std::vector<ModelPart>& tree = rest_poses_[static_cast<size_t>(ModelKind::tree)];
  const Bounds bounds = model_bounds(ModelKind::tree);
  for (const TreeInstance& t : terrain.trees()) {
    // Tree positions are fractions of the terrain: 0.5 on one 100 wide lies 50 from its origin.
    const glm::vec3 at = origin + t.position * size;
    const float distance = glm::distance(at, eye);
    if (distance > terrain.tree_distance || distance > camera.far_clip) continue;
    const glm::vec3 scale{t.width_scale, t.height_scale, t.width_scale};
    // One sphere for both the full tree and the flat one, with the larger of the two scales as its
    // factor.
    if (!sphere_visible(planes, at + bounds.centre * scale, bounds.radius * std::max(t.width_scale, t.height_scale))) continue;
    if (distance > terrain.tree_billboard_distance) {
      // A flat crown and trunk turned to face the camera.
      glm::vec3 facing = eye - at;
      // Dropping the height difference keeps the tree upright when the camera looks from above.
      facing.y = 0.0f;
      // Measured from +z, so a camera on the +x side gives 90 degrees.
      const float yaw = std::atan2(facing.x, facing.z);
      glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), at), yaw, glm::vec3(0, 1, 0));
      m = glm::scale(m, scale);
      // Turns the disc's normal from y to z, towards the camera. Its z scale of 1.9 then runs
      // vertically, so the crown reaches from 0.5 to 4.3.
      const glm::mat4 to_upright = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
      opaque_[static_cast<size_t>(Primitive::disc)].push_back(
          {m * glm::translate(glm::mat4(1.0f), glm::vec3(0, 2.4f, 0)) * to_upright * glm::scale(glm::mat4(1.0f), glm::vec3(1.1f, 1, 1.9f)),
           glm::vec4(0.17f, 0.44f, 0.17f, 1)});
      opaque_[static_cast<size_t>(Primitive::box)].push_back(
          {m * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.3f, 1.0f, 0.02f)),
           glm::vec4(0.38f, 0.26f, 0.15f, 1)});
      continue;
    }
    const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
    for (const ModelPart& part : tree) opaque_[static_cast<size_t>(part.primitive)].push_back({m * part.transform, part.color});
  }
}

void Renderer::draw_terrains(Scene& scene, const Camera& camera, const std::array<glm::vec4, 6>& planes, RenderStats& stats) {
  std::vector<Terrain*> terrains = scene.find_components<Terrain>();
  // Meshes of terrains that went away are let go.
  for (auto it = terrain_meshes_.begin(); it != terrain_meshes_.end();) {
    if (std::find(terrains.begin(), terrains.end(), it->first) == terrains.end()) {
      it = terrain_meshes_.erase(it);
    } else {
      ++it;
    }
  }
  const glm::vec3 eye = camera.object().position();
  for (Terrain* terrain : terrains) {
    if (!terrain->enabled || terrain->empty() || !camera.shows_layer(terrain->object().layer())) continue;
    auto& mesh = terrain_meshes_[terrain];
    if (!mesh || !mesh->matches(*terrain)) mesh = std::make_unique<TerrainMesh>(*terrain);
    const glm::vec3 origin = terrain->origin();
    // One matrix and colour for the whole ground, as constant attributes.
    glVertexAttrib4f(2, 1, 0, 0, 0);
    glVertexAttrib4f(3, 0, 1, 0, 0);
    glVertexAttrib4f(4, 0, 0, 1, 0);
    glVertexAttrib4f(5, origin.x, origin.y, origin.z, 1);
    glVertexAttrib4f(6, 0.36f, 0.52f, 0.22f, 1);
    ++stats.objects_drawn;
    for (const TerrainMesh::Chunk& chunk : mesh->chunks()) {
      const glm::vec3 centre = origin + (chunk.min + chunk.max) * 0.5f;
      const float radius = glm::length(chunk.max - chunk.min) * 0.5f;
      if (!sphere_visible(planes, centre, radius)) continue;
      const bool coarse = glm::distance(centre, eye) - radius > terrain->basemap_distance;
      glBindVertexArray(chunk.vao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, coarse ? chunk.coarse : chunk.fine);
      glDrawElements(GL_TRIANGLES, coarse ? chunk.coarse_count : chunk.fine_count, GL_UNSIGNED_INT, nullptr);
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
    // New storage for each batch lets the driver keep the old data until earlier draws have
    // finished with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Instance)), batch.data(), GL_STREAM_DRAW);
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
  // Stretches the picture when the window has another size. render must have run before, as it
  // merges the samples into this framebuffer.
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
  // Swaps rows from the two ends towards the middle: with 5 rows, 0 and 4, then 1 and 3, while row
  // 2 stays.
  for (size_t y = 0; y < static_cast<size_t>(size_.y) / 2; ++y) {
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(size_.y) - 1 - y) * row));
  }
  // Blending also lowers the stored alpha: a wing of 0.38 over a solid part leaves about 0.76.
  // Without this the saved picture would have see-through patches.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool Renderer::save_png(const std::filesystem::path& file, std::string& error) const {
  const std::vector<uint8_t> pixels = read_pixels();
  if (pixels.empty()) {
    error = "nothing has been drawn yet";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), size_.x, size_.y, 4, pixels.data(), size_.x * 4)) {
    error = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

}  // namespace fm
