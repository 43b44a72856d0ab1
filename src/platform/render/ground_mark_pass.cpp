#include "platform/render/ground_mark_pass.h"

#include <glm/gtc/type_ptr.hpp>
#include <string_view>

#include "platform/camera/camera.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/graphics/ground_marks.h"

namespace fm {

namespace {

constexpr std::string_view mark_vertex = R"(
layout(location = 0) in vec2 a_corner;  // -1..1 across and along the mark
layout(location = 1) in vec4 a_position;
layout(location = 2) in vec4 a_normal;
layout(location = 3) in vec4 a_direction;
layout(location = 4) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec3 u_camera_position;
uniform float u_size;
uniform float u_far_growth;
uniform float u_growth_distance;
out vec2 v_corner;
out vec4 v_color;
out float v_arrow;
void main() {
  vec3 n = normalize(a_normal.xyz);
  vec3 along = a_direction.xyz - n * dot(a_direction.xyz, n);
  v_arrow = length(along) > 1e-4 ? 1.0 : 0.0;
  vec3 reference = abs(n.z) < 0.9 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
  vec3 forward = v_arrow > 0.5 ? normalize(along) : normalize(reference - n * dot(reference, n));
  vec3 side = cross(n, forward);
  float grow = clamp(distance(u_camera_position, a_position.xyz) / u_growth_distance, 1.0, u_far_growth);
  float extent = 0.5 * u_size * grow;
  // Lifted off the ground by a share of its size, so that it neither
  // flickers into the ground nor floats visibly above it.
  vec3 world = a_position.xyz + n * (0.05 * grow) + (side * a_corner.x + forward * a_corner.y) * extent;
  v_corner = a_corner;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

constexpr std::string_view mark_fragment = R"(
precision highp float;
in vec2 v_corner;
in vec4 v_color;
in float v_arrow;
layout(location = 0) out vec4 o_color;
void main() {
  // A soft spot: spots close together melt into one band of colour.
  float spot = 1.0 - smoothstep(0.35, 1.0, length(v_corner));
  float shape = spot;
  if (v_arrow > 0.5) {
    // A chevron pointing the way the mark points, over a fainter spot.
    float x = abs(v_corner.x);
    float ridge = 0.45 - 0.9 * x;
    float chevron = (1.0 - smoothstep(0.08, 0.2, abs(v_corner.y - ridge))) * step(x, 0.6);
    shape = max(spot * 0.55, chevron);
  }
  if (shape < 0.02) discard;
  o_color = vec4(v_color.rgb, v_color.a * shape);
}
)";

}  // namespace

GroundMarkPass::GroundMarkPass() {
  program_ = std::make_unique<GlProgram>("ground marks", mark_vertex, mark_fragment);
  const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &corners_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(1 + column);
    glVertexAttribPointer(1 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(sizeof(glm::vec4) * column));
    glVertexAttribDivisor(1 + column, 1);
  }
  glBindVertexArray(0);
}

GroundMarkPass::~GroundMarkPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &corners_);
  glDeleteBuffers(1, &instances_);
}

int GroundMarkPass::draw(Scene& scene, const Camera& camera) {
  int calls = 0;
  bool prepared = false;
  for (GroundMarks* marks : scene.find_components<GroundMarks>()) {
    if (!marks->enabled || marks->marks.empty() || !camera.shows_layer(marks->object().layer())) continue;
    if (!prepared) {
      program_->use();
      glUniformMatrix4fv(program_->uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(camera.view_projection()));
      glUniform3fv(program_->uniform("u_camera_position"), 1, glm::value_ptr(camera.object().position()));
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(vao_);
      prepared = true;
    }
    glUniform1f(program_->uniform("u_size"), marks->size);
    glUniform1f(program_->uniform("u_far_growth"), marks->far_growth);
    glUniform1f(program_->uniform("u_growth_distance"), marks->growth_distance);
    staged_.clear();
    staged_.reserve(marks->marks.size());
    for (const GroundMark& m : marks->marks)
      staged_.push_back(
          {glm::vec4(m.position, 1.0f), glm::vec4(m.normal, 0.0f), glm::vec4(m.direction, 0.0f), m.color});
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged_.size() * sizeof(Instance)), staged_.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(staged_.size()));
    ++calls;
  }
  if (prepared) {
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
  }
  return calls;
}

}  // namespace fm
