#pragma once
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/core/scene_system.h"
#include "platform/ui/widget.h"

namespace fm {

// The part of the screen the interface is laid out in: on a phone a notch,
// rounded corners or the system's gesture bar cover bands along the edges,
// and no button may lie there. The bands are pixels in from each edge of
// what is drawn; a desktop has none. The scene keeps them across scene
// loads; the window (a phone's insets) or --safe-area sets them.
class SafeArea : public SceneSystem {
 public:
  struct Insets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  };
  void set_insets(Insets insets) { insets_ = insets; }
  Insets insets() const { return insets_; }

  // The safe rectangle of a screen of `screen` pixels (bottom-left
  // origin); bands that would leave less than a pixel are taken as smaller.
  ScreenRect rect_on(glm::vec2 screen) const {
    const glm::vec2 low = glm::clamp(glm::vec2(insets_.left, insets_.bottom), glm::vec2(0.0f), screen - 1.0f);
    const glm::vec2 high = glm::clamp(screen - glm::vec2(insets_.right, insets_.top), low + 1.0f, screen);
    return {low, high};
  }

 private:
  Insets insets_;
};

}  // namespace fm
