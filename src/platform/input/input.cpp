#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace fm {

namespace {
// A key tapped within one frame ends with both edge bits set and key_down clear, so the tap is
// still seen.
constexpr uint8_t key_down = 1, key_went_down = 2, key_went_up = 4;
// Pointer pixels per unit of "Mouse X" and "Mouse Y".
constexpr float pixels_per_axis_unit = 10.0f;
// Sticks rest a little off centre; below this they read 0.
constexpr float stick_dead_zone = 0.2f;

float dead_zone(float value) {
  const float size = std::abs(value);
  if (size < stick_dead_zone) return 0.0f;
  // The rest of the range is stretched so that the value starts from 0 at the edge of the dead
  // zone: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5.
  return std::copysign(std::min(1.0f, (size - stick_dead_zone) / (1.0f - stick_dead_zone)), value);
}

// SDL reports controller axes as -32768..32767.
float controller_axis(int16_t value) { return std::max(-1.0f, static_cast<float>(value) / 32767.0f); }
}  // namespace

void Input::set_screen(glm::vec2 window_points, glm::vec2 drawable_pixels) {
  // Sizes are kept at 1 or more because to_screen divides by the window size.
  window_points_ = glm::max(window_points, glm::vec2(1.0f));
  drawable_pixels_ = glm::max(drawable_pixels, glm::vec2(1.0f));
}

glm::vec2 Input::to_screen(float x, float y) const {
  const glm::vec2 scale = drawable_pixels_ / window_points_;
  // With a window of 1280x720 points and 2560x1440 pixels the scale is 2, so point (100, 20)
  // becomes pixel (200, 1400).
  return {x * scale.x, drawable_pixels_.y - y * scale.y};
}

glm::vec2 Input::window_point(glm::vec2 pixels) const {
  const glm::vec2 scale = window_points_ / drawable_pixels_;
  return {pixels.x * scale.x, (drawable_pixels_.y - pixels.y) * scale.y};
}

bool Input::takes_pointer_event(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return !touch_only_ && event.motion.which != SDL_TOUCH_MOUSEID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return !touch_only_ && event.button.which != SDL_TOUCH_MOUSEID;
    case SDL_MOUSEWHEEL:
      return !touch_only_ && event.wheel.which != SDL_TOUCH_MOUSEID;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return event.tfinger.touchId != SDL_MOUSE_TOUCHID;
    default:
      return true;
  }
}

void Input::handle_event(const SDL_Event& event) {
  if (!takes_pointer_event(event)) return;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!event.key.repeat) set_key(static_cast<Key>(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      typed_ += event.text.text;
      break;
    case SDL_MOUSEMOTION:
      move_mouse(to_screen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                 to_screen(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)) -
                     to_screen(0.0f, 0.0f));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      set_mouse_button(event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                       to_screen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEWHEEL:
      wheel_ += static_cast<float>(event.wheel.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger places are fractions of the window.
      const glm::vec2 at = to_screen(event.tfinger.x * window_points_.x, event.tfinger.y * window_points_.y);
      const glm::vec2 moved = glm::vec2(event.tfinger.dx, -event.tfinger.dy) * drawable_pixels_;
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::began
                               : event.type == SDL_FINGERUP ? TouchPhase::ended
                                                            : TouchPhase::moved;
      finger(event.tfinger.fingerId, at, moved, phase);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      SDL_GameControllerOpen(event.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = controller_axis(event.caxis.value);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -controller_axis(event.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      set_controller_button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

void Input::set_controller_button(int button, bool down) {
  if (button < 0 || button >= 32) return;
  const uint32_t bit = 1u << button;
  if (down && !(controller_buttons_ & bit)) controller_buttons_pressed_ |= bit;
  controller_buttons_ = down ? controller_buttons_ | bit : controller_buttons_ & ~bit;
  if (button == SDL_CONTROLLER_BUTTON_A) set_controller_jump(down);
  if (button == SDL_CONTROLLER_BUTTON_START) set_controller_start(down);
}

bool Input::controller_button_pressed(int button) const {
  return button >= 0 && button < 32 && (controller_buttons_pressed_ & (1u << button));
}

int Input::controller_button_from_name(const std::string& name) {
  return SDL_GameControllerGetButtonFromString(name.c_str());
}

void Input::set_key(Key key, bool down) {
  const auto index = static_cast<size_t>(key);
  // A key beyond the table is ignored here and reads as not down in the queries.
  if (index >= keys_.size()) return;
  uint8_t& state = keys_[index];
  const bool was_down = state & key_down;
  if (down && !was_down) state |= key_down | key_went_down;
  if (!down && was_down) state = static_cast<uint8_t>((state & ~key_down) | key_went_up);
}

void Input::set_mouse_button(int button, bool down, glm::vec2 position) {
  if (button < 1 || button > 8) return;
  // The bit number is the button number itself, so left is bit 1 and bit 0 stays unused;
  // mouse_button reads it the same way.
  const uint32_t bit = 1u << button;
  mouse_position_ = position;
  if (down) {
    mouse_buttons_ |= bit;
  } else {
    mouse_buttons_ &= ~bit;
  }
  // Only the left button moves on to the primary pointer, and only with no touch listed. A lifted
  // finger stays listed until the frame ends.
  if (button != 1 || !touches_.empty()) return;
  pointer_position_ = position;
  if (down && !pointer_held_) pointer_pressed_ = true;
  if (!down && pointer_held_) pointer_released_ = true;
  pointer_held_ = down;
}

void Input::move_mouse(glm::vec2 position, glm::vec2 delta) {
  mouse_position_ = position;
  // Movements add up over the frame, so several small motion events count in full on "Mouse X" and
  // "Mouse Y".
  pointer_delta_ += delta;
  if (touches_.empty()) pointer_position_ = position;
}

void Input::finger(int64_t id, glm::vec2 position, glm::vec2 delta, TouchPhase phase) {
  auto found = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.finger == id; });
  if (phase == TouchPhase::began || found == touches_.end()) {
    if (phase != TouchPhase::began) return;  // a finger we never saw go down
    touches_.push_back(Touch{id, position, glm::vec2(0.0f), TouchPhase::began});
    // Only a finger that lands while no other is listed presses the pointer; further fingers are
    // just added as touches.
    if (touches_.size() == 1) {
      pointer_pressed_ = true;
      pointer_held_ = true;
      pointer_position_ = position;
    }
    return;
  }
  const bool first = found == touches_.begin();
  found->position = position;
  found->delta += delta;
  // A finger that went down this frame stays "began" until the frame ends.
  if (phase == TouchPhase::ended || found->phase != TouchPhase::began) found->phase = phase;
  // The pointer follows the touch at the front of the list; the others update only their own
  // entry.
  if (!first) return;
  pointer_position_ = position;
  pointer_delta_ += delta;
  if (phase == TouchPhase::ended) {
    pointer_released_ = true;
    pointer_held_ = false;
  }
}

void Input::set_controller_stick(glm::vec2 value) { stick_ = glm::clamp(value, glm::vec2(-1.0f), glm::vec2(1.0f)); }

void Input::set_controller_jump(bool down) {
  // The edge is set only on the change from up to down, so reporting a held button again does not
  // jump twice.
  if (down && !jump_controller_) jump_controller_pressed_ = true;
  jump_controller_ = down;
}

void Input::set_controller_start(bool down) {
  if (down && !start_controller_) start_controller_pressed_ = true;
  start_controller_ = down;
}

bool Input::key(Key key) const {
  const auto index = static_cast<size_t>(key);
  return index < keys_.size() && (keys_[index] & key_down);
}

bool Input::key_pressed(Key key) const {
  const auto index = static_cast<size_t>(key);
  return index < keys_.size() && (keys_[index] & key_went_down);
}

bool Input::key_released(Key key) const {
  const auto index = static_cast<size_t>(key);
  return index < keys_.size() && (keys_[index] & key_went_up);
}

float Input::axis(std::string_view name) const {
  const auto keys = [this](Key plus, Key plus2, Key minus, Key minus2) {
    return (key(plus) || key(plus2) ? 1.0f : 0.0f) - (key(minus) || key(minus2) ? 1.0f : 0.0f);
  };
  if (name == "Vertical")
    return std::clamp(
        keys(movement_key(Movement::forward), Key::up, movement_key(Movement::back), Key::down) + dead_zone(stick_.y),
        -1.0f, 1.0f);
  if (name == "Horizontal") {
    return std::clamp(
        keys(movement_key(Movement::turn_right), Key::right, movement_key(Movement::turn_left), Key::left) +
            dead_zone(stick_.x),
        -1.0f, 1.0f);
  }
  if (name == "Mouse X") return pointer_delta_.x / pixels_per_axis_unit;
  if (name == "Mouse Y") return pointer_delta_.y / pixels_per_axis_unit;
  return 0.0f;
}

bool Input::button(std::string_view name) const {
  if (name == "Pause") return key(Key::escape) || start_controller_;
  return name == "Jump" && (key(movement_key(Movement::jump)) || jump_controller_);
}

bool Input::button_pressed(std::string_view name) const {
  if (name == "Pause") return key_pressed(Key::escape) || start_controller_pressed_;
  return name == "Jump" && (key_pressed(movement_key(Movement::jump)) || jump_controller_pressed_);
}

bool Input::mouse_button(int button) const { return button >= 1 && button <= 8 && (mouse_buttons_ & (1u << button)); }

glm::vec2 Input::joystick(std::string_view name) const {
  for (const Joystick& j : joysticks_) {
    if (j.name == name) return j.value;
  }
  return glm::vec2(0.0f);
}

void Input::set_joystick(std::string_view name, glm::vec2 value, TouchPhase phase) {
  // One entry is kept per name and updated in place. end_of_frame does not reset it, so the last
  // value holds until the next report.
  for (Joystick& j : joysticks_) {
    if (j.name == name) {
      j.value = value;
      j.phase = phase;
      return;
    }
  }
  joysticks_.push_back(Joystick{std::string(name), value, phase});
}

int Input::add_joystick_handler(std::string_view name, JoystickHandler handler) {
  handlers_.push_back(HandlerEntry{next_handler_, std::string(name), std::move(handler)});
  // Returns the id just stored and then advances, so ids start at 1 and a removed handler's id is
  // not handed out again.
  return next_handler_++;
}

void Input::remove_joystick_handler(int id) {
  std::erase_if(handlers_, [id](const HandlerEntry& h) { return h.id == id; });
}

void Input::call_joystick_handlers(std::string_view name, glm::vec2 value, TouchPhase phase) {
  // A handler may remove itself or add another; call those present now.
  std::vector<int> ids;
  for (const HandlerEntry& h : handlers_) {
    if (h.name == name) ids.push_back(h.id);
  }
  for (int id : ids) {
    auto found = std::find_if(handlers_.begin(), handlers_.end(), [id](const HandlerEntry& h) { return h.id == id; });
    // A handler called earlier in this loop may have removed this one.
    if (found == handlers_.end()) continue;
    // The call goes through a copy, because a handler that removes itself or adds another can
    // destroy or move the stored function while it runs.
    JoystickHandler handler = found->handler;
    handler(value.x, value.y, phase);
  }
}

void Input::end_of_frame() {
  for (uint8_t& state : keys_) state &= key_down;
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.delta = glm::vec2(0.0f);
  }
  pointer_pressed_ = pointer_released_ = false;
  pointer_over_interface_ = false;
  pointer_delta_ = glm::vec2(0.0f);
  wheel_ = 0.0f;
  jump_controller_pressed_ = false;
  controller_buttons_pressed_ = 0;
  start_controller_pressed_ = false;
  typed_.clear();
}

}  // namespace fm
