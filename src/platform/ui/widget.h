#pragma once
#include <glm/vec2.hpp>
#include <optional>

#include "platform/core/component.h"

namespace fm {

class Canvas;

// A rectangle on the screen in pixels, bottom-left origin.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// The place of an interface element, laid out in its canvas's reference
// resolution. The object's local position is the offset in reference
// units (x right, y up) of the widget's centre from its anchor, a point of
// the parent's rectangle (0,0 bottom-left, 1,1 top-right). Objects without
// a Widget between a widget and its canvas pass their parent's rectangle
// on, moved by their own local position.
class Widget : public Component {
 public:
  glm::vec2 anchor{0.5f, 0.5f};
  // Reference units; an axis at 0 or below spans the parent's rectangle
  // less that many units.
  glm::vec2 size{160.0f, 40.0f};

  ScreenRect screen_rect() const;
  // Where it is drawn: its rectangle, but one covering its whole canvas (a
  // backdrop, a dimmer) reaches the screen's edges through the bands a
  // phone keeps clear of buttons (SafeArea), as a phone draws under them.
  ScreenRect drawn_rect() const;
  // The part of the screen it may show in: a scrolled list's window, if it
  // lies in one; none when it is not cut.
  std::optional<ScreenRect> clip_rect() const;
  // Whether a press at this point lands on it: inside it and in its clip.
  bool reachable_at(glm::vec2 point) const;
  // Pixels per reference unit.
  float scale() const;
  Canvas* canvas() const;
  // Its object is active, it and every canvas above it enabled.
  bool is_shown() const;
  // Moves the widget so that its centre is at a screen point (pixels),
  // such as a world point projected by a camera.
  void set_screen_position(glm::vec2 pixels);

  // Joins the interface system (making it if need be), and leaves it.
  void on_create() override;
  void on_destroy() override;
};

}  // namespace fm
