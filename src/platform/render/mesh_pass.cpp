#include "platform/render/mesh_pass.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/camera.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/render/fog.h"
#include "platform/render/mesh_shaders.h"

namespace fm {

namespace {

bool box_visible(const std::array<glm::vec4, 6>& planes, const glm::mat4& model, glm::vec3 min, glm::vec3 max) {
  const glm::vec3 centre = glm::vec3(model * glm::vec4((min + max) * 0.5f, 1.0f));
  const glm::vec3 half = (max - min) * 0.5f;
  const float radius =
      glm::length(glm::vec3(glm::length(glm::vec3(model[0])) * half.x, glm::length(glm::vec3(model[1])) * half.y,
                            glm::length(glm::vec3(model[2])) * half.z));
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

}  // namespace

MeshPass::MeshPass() { program_ = std::make_unique<GlProgram>("mesh", shaders::mesh_vertex, shaders::mesh_fragment()); }

MeshPass::~MeshPass() {
  for (auto& [revision, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
  }
}

MeshPass::GpuMesh& MeshPass::upload(uint64_t revision, const TriangleMesh& mesh) {
  auto [it, made] = meshes_.try_emplace(revision);
  GpuMesh& gpu = it->second;
  if (!made) return gpu;
  std::vector<float> interleaved;
  interleaved.reserve(mesh.positions.size() * 6);
  gpu.min = gpu.max = mesh.positions.empty() ? glm::vec3(0.0f) : mesh.positions.front();
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 p = mesh.positions[i];
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    gpu.min = glm::min(gpu.min, p);
    gpu.max = glm::max(gpu.max, p);
  }
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vertices);
  glGenBuffers(1, &gpu.indices);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  gpu.index_count = static_cast<GLsizei>(mesh.indices.size());
  glBindVertexArray(0);
  return gpu;
}

void MeshPass::release_unused(uint64_t frame) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // Two frames of grace: several cameras draw in one frame.
    if (it->second.last_frame + 2 < frame) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vertices);
      glDeleteBuffers(1, &it->second.indices);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

int MeshPass::draw(Scene& scene, const Camera& camera, const std::array<glm::vec4, 6>& planes,
                   const SceneLight& light) {
  const uint64_t frame = scene.clock().drawn_frame_count() + 1;
  if (frame != frame_) {
    release_unused(frame);
    frame_ = frame;
  }
  program_->use();
  glUniformMatrix4fv(program_->uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(camera.view_projection()));
  glUniform3fv(program_->uniform("u_sun_direction"), 1, glm::value_ptr(light.sun_direction));
  glUniform3fv(program_->uniform("u_sun_color"), 1, glm::value_ptr(light.sun_color));
  glUniform3fv(program_->uniform("u_ambient"), 1, glm::value_ptr(light.ambient));
  set_fog(*program_, light.fog_color, light.fog_density);
  glUniform3fv(program_->uniform("u_camera_position"), 1, glm::value_ptr(camera.object().position()));
  const GLint model_at = program_->uniform("u_model");
  const GLint normal_at = program_->uniform("u_normal_matrix");
  const GLint color_at = program_->uniform("u_color");
  const GLint underground_at = program_->uniform("u_underground");
  // Only fronts: a shell seen from outside shows its inside. The world is
  // left-handed (x right, y up, z forward), so a triangle wound
  // counter-clockwise about its facing side shows clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  int calls = 0;
  for (MeshRenderer* renderer : scene.find_components<MeshRenderer>()) {
    if (!renderer->enabled || renderer->mesh().empty()) continue;
    const Object& object = renderer->object();
    if (!camera.shows_layer(object.layer())) continue;
    GpuMesh& gpu = upload(renderer->revision(), renderer->mesh());
    gpu.last_frame = frame;
    const glm::mat4& model = object.world_matrix();
    if (!box_visible(planes, model, gpu.min, gpu.max)) continue;
    const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix4fv(model_at, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(normal_at, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform4fv(color_at, 1, glm::value_ptr(renderer->color));
    glUniform1i(underground_at, renderer->underground ? 1 : 0);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
    ++calls;
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  return calls;
}

}  // namespace fm
