#pragma once
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/core/scene_system.h"

namespace fm {

// The size of what is drawn on, in pixels. The window sets it every frame;
// without a window (tests, --headless) it keeps the size a test gives it.
// Screen points have their origin at the bottom-left corner, y up.
class Screen : public SceneSystem {
 public:
  static constexpr glm::ivec2 default_size{1280, 720};

  glm::ivec2 size() const { return size_; }
  int width() const { return size_.x; }
  int height() const { return size_.y; }
  float aspect() const { return static_cast<float>(size_.x) / static_cast<float>(size_.y); }
  // Sizes below one pixel are taken as one, so nothing divides by zero.
  void set_size(glm::ivec2 size) { size_ = glm::max(size, glm::ivec2(1)); }

 private:
  glm::ivec2 size_ = default_size;
};

}  // namespace fm
