#include "platform/render/shadow_map.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>

namespace fm {

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void ShadowMap::resize(int size) {
  if (size == size_ && framebuffer_) return;
  size_ = size;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &texture_);
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("the sun's shadow picture of " + std::to_string(size) + " texels cannot be made");
  }
}

void ShadowMap::begin(int size, const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& towards_sun,
                      float distance) {
  resize(size);
  // A sphere round the near part of the view; its size does not change as
  // the camera turns, so shadows do not swim.
  const glm::vec3 centre = eye + forward * (distance * 0.5f);
  const float radius = distance * 0.6f;
  const glm::vec3 sun = glm::normalize(towards_sun);
  const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -sun, up);
  // Snap the centre to whole texels in the sun's view, so edges hold still
  // while the camera moves.
  texel_world_size_ = 2.0f * radius / static_cast<float>(size);
  glm::vec3 centre_in_light = glm::vec3(view * glm::vec4(centre, 1.0f));
  centre_in_light.x = std::floor(centre_in_light.x / texel_world_size_) * texel_world_size_;
  centre_in_light.y = std::floor(centre_in_light.y / texel_world_size_) * texel_world_size_;
  // Casters up to 300 m towards the sun (trees, the hill) still count.
  const float behind = 300.0f;
  const glm::mat4 projection =
      glm::ortho(centre_in_light.x - radius, centre_in_light.x + radius, centre_in_light.y - radius,
                 centre_in_light.y + radius, -centre_in_light.z - radius - behind, -centre_in_light.z + radius);
  light_view_projection_ = projection * view;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
}

glm::mat4 ShadowMap::texture_matrix() const {
  const glm::mat4 bias =
      glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  return bias * light_view_projection_;
}

}  // namespace fm
