#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/ref.h"
#include "platform/ui/widget.h"

namespace fm {

class Button;
class Input;
class TextInput;

// Drives the interface without a pointer: the d-pad, the left stick, the
// arrow keys and Tab move a visible focus between the widgets of the
// topmost layer that has any; A or Enter presses the focused one; B or a
// phone's Back (and Escape, where the pause menu does not own it) presses
// the layer's way back. It stays out of the way while the player plays: it works where no
// on-screen stick is shown, or while the game is paused.
class FocusNavigator {
 public:
  // `press` clicks a button as the player's press does (with its sound).
  explicit FocusNavigator(std::function<void(Button&)> press) : press_(std::move(press)) {}

  // One frame of navigation over the shown widgets (in drawing order) on
  // a screen of `screen` pixels. Returns a text field the player chose to
  // type into with the keyboard, or null.
  // `shown` is asked for only in a frame that needs it.
  TextInput* update(Input& input, const std::function<std::vector<Widget*>()>& shown, bool paused, glm::vec2 screen);
  // A press of the pointer hands the interface back to it.
  void drop_focus() { focus_.reset(); }
  // The focused widget, while the player navigates; null otherwise.
  Widget* focus() const { return focus_.get(); }

 private:
  enum class Move { none, up, down, left, right, next, previous };
  Move read_move(const Input& input);
  void move_focus(Move move, const std::vector<Widget*>& candidates);
  TextInput* confirm(bool from_controller);
  void go_back(const std::vector<Widget*>& candidates);

  std::function<void(Button&)> press_;
  Ref<Widget> focus_;
  glm::vec2 last_stick_{0.0f};
};

// Whether a widget can take the focus (and the pointer): shown buttons,
// toggles, sliders, drop-downs and text fields that are interactable.
bool is_focusable(const Widget* widget);

}  // namespace fm
