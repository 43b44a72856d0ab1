#pragma once
#include <SDL.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "app/game_view.h"
#include "support/test_world.h"

namespace fm::testing {

// The display stays open for the whole run, so that the graphics driver
// is still loaded when the leak checker looks at it at exit. Call before
// opening a window.
inline void keep_display_open() { [[maybe_unused]] static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

// A test world drawn into a small hidden window. Needs a display (the
// tests run under Xvfb in CI).
class ViewWorld : public TestWorld {
 public:
  static constexpr glm::ivec2 size{480, 270};
  ViewWorld() : view_(engine(), opened_settings()) {}

  GameView& view() { return view_; }
  void draw_frames(int count) {
    for (int i = 0; i < count; ++i) view_.frame();
    pixels_ = view_.renderer().read_pixels();
  }
  // The last picture's colour at a screen point (pixels, bottom-left origin).
  glm::vec3 color_at(glm::vec2 screen) const {
    const int x = glm::clamp(static_cast<int>(screen.x), 0, size.x - 1);
    const int y = glm::clamp(size.y - 1 - static_cast<int>(screen.y), 0, size.y - 1);
    const size_t i = (static_cast<size_t>(y) * size.x + static_cast<size_t>(x)) * 4;
    return glm::vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f;
  }
  // How many pixels within `radius` of a screen point pass `test`.
  template <class Test>
  int count_near(glm::vec2 screen, int radius, Test test) const {
    int found = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        if (test(color_at(screen + glm::vec2(dx, dy)))) ++found;
      }
    }
    return found;
  }

 private:
  static WindowSettings opened_settings() {
    keep_display_open();
    return settings();
  }
  static WindowSettings settings() {
    WindowSettings s;
    s.size = size;
    s.visible = false;
    s.vsync = false;
    s.resizable = false;
    s.needs_display = false;
    return s;
  }
  GameView view_;
  std::vector<uint8_t> pixels_;
};

}  // namespace fm::testing
