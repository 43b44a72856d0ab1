#include "platform/ui/interface_fit.h"

#include <algorithm>
#include <utility>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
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

bool holds(const ScreenRect& outer, const ScreenRect& inner) {
  return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
         inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

bool on_screen(const ScreenRect& r, glm::vec2 screen) {
  return r.min.x >= -slack && r.min.y >= -slack && r.max.x <= screen.x + slack && r.max.y <= screen.y + slack;
}

// An image over the whole screen: what is drawn before it lies under a
// dimmed, modal layer.
bool is_backdrop(const Widget& w, glm::vec2 screen) {
  return dynamic_cast<const Image*>(&w) && holds(w.screen_rect(), {glm::vec2(0.0f), screen});
}

// The widgets hung straight from a canvas: the bars, lines and panels
// placed against the screen's edges, which controls must not cover.
bool is_placed_on_canvas(const Widget& w) {
  const Object* parent = w.object().parent();
  if (!parent || !parent->get_component<Canvas>()) return false;
  if (const auto* text = dynamic_cast<const Text*>(&w)) return !text->shown_text().empty();
  return !is_focusable(&w);
}

// What must lie apart: the reachable controls and the pieces placed on
// the canvases above the last backdrop.
std::vector<Widget*> pieces_of(const std::vector<Widget*>& shown, glm::vec2 screen) {
  std::vector<Widget*> pieces = InterfaceFit::reachable_controls(shown, screen);
  size_t first = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (is_backdrop(*shown[i], screen)) first = i + 1;
  }
  for (size_t i = first; i < shown.size(); ++i) {
    if (is_placed_on_canvas(*shown[i]) && !is_backdrop(*shown[i], screen)) pieces.push_back(shown[i]);
  }
  return pieces;
}

using Pair = std::pair<const Widget*, const Widget*>;

// Where a text's letters lie in its rectangle.
ScreenRect letters_rect(const Text& text, const TextExtent& extent) {
  const ScreenRect r = text.screen_rect();
  const glm::vec2 e = glm::min(extent(text), r.size());
  float left = r.centre().x - e.x * 0.5f;
  if (text.alignment == Text::left) left = r.min.x;
  if (text.alignment == Text::right) left = r.max.x - e.x;
  const float bottom = r.centre().y - e.y * 0.5f;
  return {{left, bottom}, {left + e.x, bottom + e.y}};
}

ScreenRect piece_rect(const Widget& w, const TextExtent& extent) {
  const auto* text = dynamic_cast<const Text*>(&w);
  return text && extent ? letters_rect(*text, extent) : visible_rect(w);
}

// The pairs of pieces that lie over each other, and the controls off the
// screen (paired with themselves); a panel holding a control is no fault.
std::vector<Pair> faults_of(const std::vector<Widget*>& pieces, glm::vec2 screen, const TextExtent& extent) {
  std::vector<Pair> faults;
  std::vector<ScreenRect> rects;
  for (const Widget* w : pieces) rects.push_back(piece_rect(*w, extent));
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (is_focusable(pieces[i]) && !on_screen(rects[i], screen)) faults.emplace_back(pieces[i], pieces[i]);
    for (size_t j = 0; j < i; ++j) {
      if (!is_focusable(pieces[i]) && !is_focusable(pieces[j])) continue;
      if (overlap(rects[i], rects[j]) && !holds(rects[i], rects[j]) && !holds(rects[j], rects[i])) {
        faults.emplace_back(pieces[j], pieces[i]);
      }
    }
  }
  return faults;
}

void set_factor(const std::vector<Canvas*>& canvases, float factor) {
  for (Canvas* c : canvases) c->interface_factor = factor;
}

}  // namespace

std::vector<Widget*> InterfaceFit::reachable_controls(const std::vector<Widget*>& shown, glm::vec2 screen) {
  size_t first = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (is_backdrop(*shown[i], screen)) first = i + 1;
  }
  std::vector<Widget*> pressable;
  for (size_t i = first; i < shown.size(); ++i) {
    if (is_focusable(shown[i])) pressable.push_back(shown[i]);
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

void InterfaceFit::fit(const std::vector<Widget*>& shown, glm::vec2 screen, float requested, const TextExtent& extent) {
  std::vector<Canvas*> canvases;
  for (Widget* w : shown) {
    Canvas* c = w->canvas();
    if (c && std::find(canvases.begin(), canvases.end(), c) == canvases.end()) canvases.push_back(c);
  }
  set_factor(canvases, 1.0f);
  if (requested <= 1.0f) {
    set_factor(canvases, requested);
    return;
  }
  // What already lies so in the plain layout (a hint line across the
  // on-screen stick) is the layout's own, not the size's doing.
  const std::vector<Pair> plain = faults_of(pieces_of(shown, screen), screen, extent);
  const auto fits = [&](float factor) {
    set_factor(canvases, factor);
    // Grown, a control may come out from under another, so the pieces are
    // sought again.
    for (const Pair& fault : faults_of(pieces_of(shown, screen), screen, extent)) {
      if (std::find(plain.begin(), plain.end(), fault) == plain.end()) return false;
    }
    return true;
  };
  if (fits(requested)) return;
  float low = 1.0f, high = requested;
  for (int step = 0; step < search_steps; ++step) {
    const float middle = (low + high) * 0.5f;
    (fits(middle) ? low : high) = middle;
  }
  set_factor(canvases, low);
}

}  // namespace fm
