#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"

namespace fm {

namespace {

// SDL's numbers of the controller's buttons.
constexpr int button_a = 0, button_b = 1, dpad_up = 11, dpad_down = 12, dpad_left = 13, dpad_right = 14;
// A stick pushed past this from the middle is one step; it must come back
// under the lower mark before the next.
constexpr float stick_step = 0.6f, stick_rest = 0.3f;
// Steps a slider takes over its whole range.
constexpr float slider_steps = 20.0f;

int layer_of(const Widget* widget) {
  const Canvas* canvas = widget->canvas();
  return canvas ? canvas->sort_order : 0;
}

// Under a later-drawn widget that takes presses (a dialog over a panel):
// a finger could not reach it, so the focus does not either.
bool is_covered(const std::vector<Widget*>& focusable, size_t index) {
  const glm::vec2 centre = focusable[index]->screen_rect().centre();
  for (size_t later = index + 1; later < focusable.size(); ++later) {
    if (focusable[later]->screen_rect().contains(centre)) return true;
  }
  return false;
}

// The widgets the focus may go to: the focusable ones of the topmost layer
// that a press could reach, without the blankets that only stop presses.
std::vector<Widget*> candidates_of(const std::vector<Widget*>& shown) {
  std::vector<Widget*> reachable;
  for (Widget* w : shown) {
    if (is_focusable(w)) reachable.push_back(w);
  }
  std::vector<Widget*> focusable;
  for (size_t i = 0; i < reachable.size(); ++i) {
    const auto* button = dynamic_cast<const Button*>(reachable[i]);
    if (!is_covered(reachable, i) && !(button && !button->has_handlers())) focusable.push_back(reachable[i]);
  }
  if (focusable.empty()) return focusable;
  const int top = layer_of(*std::max_element(focusable.begin(), focusable.end(),
                                             [](Widget* a, Widget* b) { return layer_of(a) < layer_of(b); }));
  std::erase_if(focusable, [top](Widget* w) { return layer_of(w) != top; });
  return focusable;
}

bool in_play(const std::vector<Widget*>& shown) {
  return std::any_of(shown.begin(), shown.end(), [](Widget* w) { return dynamic_cast<Joystick*>(w) != nullptr; });
}

glm::vec2 direction_of(int move_up, int move_right) { return {float(move_right), float(move_up)}; }

// How far `to` lies in `direction` from `from`, sideways drift counting
// double; infinite when it lies behind.
float distance_along(glm::vec2 from, glm::vec2 to, glm::vec2 direction) {
  const glm::vec2 d = to - from;
  const float along = d.x * direction.x + d.y * direction.y;
  if (along <= 1.0f) return std::numeric_limits<float>::infinity();
  const float across = std::abs(d.x * direction.y - d.y * direction.x);
  return along + 2.0f * across;
}

Widget* nearest_to(const std::vector<Widget*>& candidates, glm::vec2 point) {
  Widget* best = nullptr;
  float best_distance = std::numeric_limits<float>::infinity();
  for (Widget* w : candidates) {
    const glm::vec2 d = w->screen_rect().centre() - point;
    if (const float distance = d.x * d.x + d.y * d.y; distance < best_distance) {
      best = w;
      best_distance = distance;
    }
  }
  return best;
}

bool adjust_slider(Slider& slider, int steps) {
  float step = (slider.max_value - slider.min_value) / slider_steps;
  if (slider.whole_numbers) step = std::max(1.0f, std::round(step));
  slider.set_value(slider.value + step * static_cast<float>(steps));
  return true;
}

}  // namespace

bool is_focusable(const Widget* w) {
  if (auto* b = dynamic_cast<const Button*>(w)) return b->interactable;
  if (auto* s = dynamic_cast<const Slider*>(w)) return s->interactable;
  if (auto* d = dynamic_cast<const Dropdown*>(w)) return d->interactable;
  if (auto* t = dynamic_cast<const TextInput*>(w)) return t->interactable;
  if (auto* t = dynamic_cast<const Toggle*>(w)) return t->interactable;
  return false;
}

FocusNavigator::Move FocusNavigator::read_move(const Input& input) {
  const glm::vec2 stick = input.controller_stick();
  const auto stepped = [&](float now, float before, float sign) {
    return now * sign > stick_step && before * sign < stick_rest;
  };
  Move move = Move::none;
  if (stepped(stick.y, last_stick_.y, 1.0f)) move = Move::up;
  if (stepped(stick.y, last_stick_.y, -1.0f)) move = Move::down;
  if (stepped(stick.x, last_stick_.x, 1.0f)) move = Move::right;
  if (stepped(stick.x, last_stick_.x, -1.0f)) move = Move::left;
  if (std::abs(stick.x) < stick_rest) last_stick_.x = stick.x;
  if (std::abs(stick.y) < stick_rest) last_stick_.y = stick.y;
  if (move != Move::none) last_stick_ = stick;
  if (input.key_pressed(Key::up) || input.controller_button_pressed(dpad_up)) move = Move::up;
  if (input.key_pressed(Key::down) || input.controller_button_pressed(dpad_down)) move = Move::down;
  if (input.key_pressed(Key::left) || input.controller_button_pressed(dpad_left)) move = Move::left;
  if (input.key_pressed(Key::right) || input.controller_button_pressed(dpad_right)) move = Move::right;
  if (input.key_pressed(Key::tab)) move = input.key(Key::left_shift) ? Move::previous : Move::next;
  return move;
}

TextInput* FocusNavigator::update(Input& input, const std::function<std::vector<Widget*>()>& shown_widgets, bool paused,
                                  glm::vec2 screen) {
  const Move move = read_move(input);
  const bool from_controller = input.controller_button_pressed(button_a);
  const bool confirmed = from_controller || input.key_pressed(Key::enter);
  // A phone's Back button goes back as B does, also out of the pause menu.
  const bool back = input.controller_button_pressed(button_b) || input.key_pressed(Key::back) ||
                    (!paused && input.key_pressed(Key::escape));
  // Most frames nothing asks for the focus, and nothing needs checking.
  if (move == Move::none && !confirmed && !back && !focus_) return nullptr;
  const std::vector<Widget*> shown = shown_widgets();
  if (!paused && in_play(shown)) {
    focus_.reset();
    return nullptr;
  }
  const std::vector<Widget*> candidates = candidates_of(shown);
  if (focus_ && std::find(candidates.begin(), candidates.end(), focus_.get()) == candidates.end()) focus_.reset();
  if (back) {
    go_back(candidates);
    return nullptr;
  }
  if (move == Move::none && !confirmed) return nullptr;
  if (!focus_) {
    // The first press shows where the focus is, and does nothing else; it
    // starts nearest the middle, where a dialog has its first choices.
    if (Widget* w = nearest_to(candidates, screen * 0.5f)) focus_ = Ref<Widget>(w);
    return nullptr;
  }
  if (confirmed) return confirm(from_controller);
  move_focus(move, candidates);
  return nullptr;
}

void FocusNavigator::move_focus(Move move, const std::vector<Widget*>& candidates) {
  Widget* current = focus_.get();
  if (auto* dropdown = dynamic_cast<Dropdown*>(current); dropdown && dropdown->is_open()) {
    if (move == Move::up || move == Move::down) dropdown->set_value(dropdown->value + (move == Move::down ? 1 : -1));
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(current); slider && (move == Move::left || move == Move::right)) {
    adjust_slider(*slider, move == Move::right ? 1 : -1);
    return;
  }
  if (move == Move::next || move == Move::previous) {
    const auto at = std::find(candidates.begin(), candidates.end(), current) - candidates.begin();
    const auto count = static_cast<long>(candidates.size());
    focus_ = Ref<Widget>(candidates[static_cast<size_t>((at + (move == Move::next ? 1 : count - 1)) % count)]);
    return;
  }
  const glm::vec2 direction = move == Move::up     ? direction_of(1, 0)
                              : move == Move::down ? direction_of(-1, 0)
                              : move == Move::left ? direction_of(0, -1)
                                                   : direction_of(0, 1);
  const glm::vec2 from = current->screen_rect().centre();
  Widget* best = nullptr;
  float best_distance = std::numeric_limits<float>::infinity();
  for (Widget* w : candidates) {
    const float d = distance_along(from, w->screen_rect().centre(), direction);
    if (w != current && d < best_distance) {
      best = w;
      best_distance = d;
    }
  }
  if (best) focus_ = Ref<Widget>(best);
}

TextInput* FocusNavigator::confirm(bool from_controller) {
  Widget* w = focus_.get();
  if (auto* button = dynamic_cast<Button*>(w)) {
    press_(*button);
  } else if (auto* toggle = dynamic_cast<Toggle*>(w)) {
    toggle->flip();
  } else if (auto* dropdown = dynamic_cast<Dropdown*>(w)) {
    dropdown->set_open(!dropdown->is_open());
  } else if (auto* field = dynamic_cast<TextInput*>(w)) {
    if (!from_controller) return field;
    // A controller has no keys to type with: it takes the field's suggestion.
    if (field->text.empty() && !field->suggestion.empty()) {
      field->type(translated(*field, field->suggestion));
      field->end_edit();
    }
  }
  return nullptr;
}

void FocusNavigator::go_back(const std::vector<Widget*>& candidates) {
  if (auto* dropdown = dynamic_cast<Dropdown*>(focus_.get()); dropdown && dropdown->is_open()) {
    dropdown->set_open(false);
    return;
  }
  for (Widget* w : candidates) {
    auto* button = dynamic_cast<Button*>(w);
    if (button && button->goes_back) {
      press_(*button);
      return;
    }
  }
}

}  // namespace fm
