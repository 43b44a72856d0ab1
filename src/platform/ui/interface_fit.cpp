#include "platform/ui/interface_fit.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/widget.h"

namespace fm {

namespace {

// Pixels two rectangles may share, and a control may lie over the
// screen's edge, before it counts: rounding, and frames drawn edge to edge.
constexpr float slack = 1.0f;
// Halvings of the range between the plain layout and the asked size.
constexpr int search_steps = 7;

// The part of a widget a press reaches: its rectangle within its list's window.
ScreenRect visible_rect(const Widget& widget) {
  ScreenRect r = widget.screen_rect();
  if (const auto clip = widget.clip_rect()) r = {glm::max(r.min, clip->min), glm::min(r.max, clip->max)};
  return r;
}

bool is_empty(const ScreenRect& r) { return r.max.x - r.min.x <= slack || r.max.y - r.min.y <= slack; }

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  const glm::vec2 low = glm::max(a.min, b.min), high = glm::min(a.max, b.max);
  return high.x - low.x > slack && high.y - low.y > slack;
}

std::vector<Canvas*> canvases_of(const std::vector<Widget*>& shown) {
  std::vector<Canvas*> canvases;
  for (Widget* w : shown) {
    Canvas* c = w->canvas();
    if (c && std::find(canvases.begin(), canvases.end(), c) == canvases.end()) canvases.push_back(c);
  }
  return canvases;
}

}  // namespace

std::vector<Widget*> InterfaceFit::reachable_controls(const std::vector<Widget*>& shown, const Canvas& canvas) {
  std::vector<Widget*> pressable;
  for (Widget* w : shown) {
    if (w->canvas() == &canvas && is_focusable(w)) pressable.push_back(w);
  }
  std::vector<Widget*> reachable;
  for (size_t i = 0; i < pressable.size(); ++i) {
    const auto* button = dynamic_cast<const Button*>(pressable[i]);
    if (button && !button->has_handlers()) continue;
    const ScreenRect r = visible_rect(*pressable[i]);
    if (is_empty(r)) continue;
    const bool covered = std::any_of(pressable.begin() + static_cast<std::ptrdiff_t>(i) + 1, pressable.end(),
                                     [&](const Widget* later) { return later->screen_rect().contains(r.centre()); });
    if (!covered) reachable.push_back(pressable[i]);
  }
  return reachable;
}

bool InterfaceFit::lie_apart(const std::vector<Widget*>& controls, glm::vec2 screen) {
  std::vector<ScreenRect> rects;
  for (const Widget* w : controls) {
    const ScreenRect r = visible_rect(*w);
    if (r.min.x < -slack || r.min.y < -slack || r.max.x > screen.x + slack || r.max.y > screen.y + slack) return false;
    for (const ScreenRect& other : rects) {
      if (overlap(r, other)) return false;
    }
    rects.push_back(r);
  }
  return true;
}

void InterfaceFit::fit(const std::vector<Widget*>& shown, glm::vec2 screen, float requested) {
  for (Canvas* canvas : canvases_of(shown)) {
    canvas->interface_factor = requested;
    if (requested <= 1.0f) continue;
    const auto fits = [&](float factor) {
      canvas->interface_factor = factor;
      return lie_apart(reachable_controls(shown, *canvas), screen);
    };
    if (fits(requested)) continue;
    float low = 1.0f, high = requested;
    for (int step = 0; step < search_steps; ++step) {
      const float middle = (low + high) * 0.5f;
      (fits(middle) ? low : high) = middle;
    }
    canvas->interface_factor = low;
  }
}

}  // namespace fm
