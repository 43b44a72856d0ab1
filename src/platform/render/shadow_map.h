#pragma once
#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace fm {

// The sun's depth picture of the ground and everything on it near the
// camera, which the lit pass compares against to find what lies in shade.
// A square depth texture compared in hardware (a shadow sampler), which
// OpenGL ES 3.0 offers too.
class ShadowMap {
 public:
  ShadowMap() = default;
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  // Fits the sun's view round the part of the camera's view nearer than
  // `distance` and binds the depth picture for drawing. `size` texels per side.
  void begin(int size, const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& towards_sun, float distance);
  // What the lit pass needs: world to shadow-texture coordinates and depth.
  const glm::mat4& light_view_projection() const { return light_view_projection_; }
  glm::mat4 texture_matrix() const;
  GLuint texture() const { return texture_; }
  int size() const { return size_; }
  float texel_world_size() const { return texel_world_size_; }

 private:
  void resize(int size);

  GLuint framebuffer_ = 0, texture_ = 0;
  int size_ = 0;
  float texel_world_size_ = 0.0f;
  glm::mat4 light_view_projection_{1.0f};
};

}  // namespace fm
