#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_system.h"
#include "platform/input/key.h"

union SDL_Event;

namespace fm {

// The movement keys a player may move to other keys; the arrows stay a
// second set for walking and turning whatever the first is.
enum class Movement { forward, back, turn_left, turn_right, jump };
inline constexpr size_t movement_count = 5;

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
  int64_t finger = 0;
  glm::vec2 position{0.0f};  // screen pixels, bottom-left origin
  glm::vec2 delta{0.0f};     // movement since the last frame, pixels
  TouchPhase phase = TouchPhase::began;
};

// Called every frame with a joystick's value and its touch's phase.
using JoystickHandler = std::function<void(float x, float y, TouchPhase phase)>;

// What the player's keyboard, mouse, fingers and game controller did, read
// by game code through virtual axes and buttons. The window feeds it SDL
// events; tests may feed it the same events. Edges ("pressed this frame")
// and movements hold for one engine frame and are cleared at its end.
class Input : public SceneSystem {
 public:
  // --- feeding ---------------------------------------------------------
  void handle_event(const SDL_Event& event);
  // The same, without building an event.
  void set_key(Key key, bool down);
  void set_mouse_button(int button, bool down, glm::vec2 position);  // 1 left, 2 middle, 3 right
  void move_mouse(glm::vec2 position, glm::vec2 delta);
  void set_controller_stick(glm::vec2 value);  // left stick, x right and y up, -1..1
  void set_controller_jump(bool down);
  // Any controller button by SDL's number (0 A, 1 B, 2 X, 3 Y, 4 back,
  // 6 start, 9 left and 10 right shoulder...); A also stays "Jump".
  void set_controller_button(int button, bool down);
  void set_controller_start(bool down);
  // SDL gives window points from the top-left; the game reads drawable
  // pixels from the bottom-left. The window tells the sizes of both.
  void set_screen(glm::vec2 window_points, glm::vec2 drawable_pixels);
  // Where SDL reports a screen pixel (bottom-left origin): window points
  // from the top-left, in a window of `window_points()`.
  glm::vec2 window_point(glm::vec2 pixels) const;
  glm::vec2 window_points() const { return window_points_; }
  // Only fingers point (a phone, --touch): the mouse's events are not
  // taken. Either way SDL's copies of one device's events as the other's
  // are dropped, so that no press counts twice.
  void set_touch_only(bool only) { touch_only_ = only; }
  bool touch_only() const { return touch_only_; }
#ifdef __ANDROID__
  static constexpr bool default_touch_only = true;
#else
  static constexpr bool default_touch_only = false;
#endif

  // --- keys and virtual axes ---------------------------------------------
  bool key(Key key) const;
  bool key_pressed(Key key) const;   // went down this frame
  bool key_released(Key key) const;  // went up this frame
  // "Vertical", "Horizontal" (-1..1 from keys and the left stick), "Mouse X"
  // and "Mouse Y" (pointer movement this frame); 0 for other names.
  float axis(std::string_view name) const;
  // The key that walks, turns or jumps (W, S, A, D and Space until the
  // player's bindings say otherwise).
  Key movement_key(Movement movement) const { return movement_keys_[static_cast<size_t>(movement)]; }
  void set_movement_key(Movement movement, Key key) { movement_keys_[static_cast<size_t>(movement)] = key; }
  // "Jump": the jump key or the controller's A button. "Pause": Esc or the
  // controller's start button.
  bool button(std::string_view name) const;
  bool button_pressed(std::string_view name) const;
  bool controller_button_pressed(int button) const;      // went down this frame
  glm::vec2 controller_stick() const { return stick_; }  // the left stick, x right and y up
  // SDL's number of a controller button named "a", "b", "x", "y", "back",
  // "start", "leftshoulder", "rightshoulder"...; -1 for other names.
  static int controller_button_from_name(const std::string& name);
  // Characters typed this frame, UTF-8.
  const std::string& typed_text() const { return typed_; }
  void add_typed_text(std::string_view utf8) { typed_ += utf8; }
  // A text field is being edited (pixels, bottom-left origin): the window
  // then shows a phone's on-screen keyboard and places the input method's
  // window by it. It holds until the interface says otherwise.
  void set_text_field(bool editing, glm::vec2 min, glm::vec2 max) {
    text_field_ = editing;
    text_field_min_ = min;
    text_field_max_ = max;
  }
  bool text_field_wanted() const { return text_field_; }
  glm::vec2 text_field_min() const { return text_field_min_; }
  glm::vec2 text_field_max() const { return text_field_max_; }

  // --- pointer and touches ---------------------------------------------------
  size_t touch_count() const { return touches_.size(); }
  const Touch& touch(size_t index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }
  // The primary pointer: the left mouse button or the first finger.
  bool pointer_pressed() const { return pointer_pressed_; }  // this frame
  bool pointer_released() const { return pointer_released_; }
  bool pointer_held() const { return pointer_held_; }
  glm::vec2 pointer_position() const { return pointer_position_; }
  glm::vec2 mouse_position() const { return mouse_position_; }
  bool mouse_button(int button) const;
  float mouse_wheel() const { return wheel_; }

  // --- on-screen joysticks ----------------------------------------------
  // A joystick widget reports its value every frame; names without one read 0.
  glm::vec2 joystick(std::string_view name) const;
  void set_joystick(std::string_view name, glm::vec2 value, TouchPhase phase);
  // Handlers of a joystick are called every frame its widget is shown.
  int add_joystick_handler(std::string_view name, JoystickHandler handler);
  void remove_joystick_handler(int id);
  void call_joystick_handlers(std::string_view name, glm::vec2 value, TouchPhase phase);

  // The interface has taken the pointer press of this frame.
  bool pointer_over_interface() const { return pointer_over_interface_; }
  void set_pointer_over_interface(bool over) { pointer_over_interface_ = over; }

  void end_of_frame() override;

 private:
  glm::vec2 to_screen(float x, float y) const;  // from SDL's top-left window points
  bool takes_pointer_event(const SDL_Event& event) const;
  void finger(int64_t id, glm::vec2 position, glm::vec2 delta, TouchPhase phase);

  struct Joystick {
    std::string name;
    glm::vec2 value{0.0f};
    TouchPhase phase = TouchPhase::ended;
  };
  struct HandlerEntry {
    int id;
    std::string name;
    JoystickHandler handler;
  };

  glm::vec2 window_points_{1280.0f, 720.0f};
  glm::vec2 drawable_pixels_{1280.0f, 720.0f};
  std::array<uint8_t, 512> keys_{};  // bit 0 down, bit 1 pressed, bit 2 released
  std::array<Key, movement_count> movement_keys_{Key::w, Key::s, Key::a, Key::d, Key::space};
  std::vector<Touch> touches_;
  glm::vec2 mouse_position_{0.0f};
  glm::vec2 pointer_position_{0.0f};
  glm::vec2 pointer_delta_{0.0f};
  uint32_t mouse_buttons_ = 0;
  float wheel_ = 0.0f;
  bool pointer_pressed_ = false, pointer_released_ = false, pointer_held_ = false;
  bool pointer_over_interface_ = false;
  bool touch_only_ = default_touch_only;
  glm::vec2 stick_{0.0f};
  bool jump_controller_ = false, jump_controller_pressed_ = false;
  uint32_t controller_buttons_ = 0, controller_buttons_pressed_ = 0;
  bool start_controller_ = false, start_controller_pressed_ = false;
  std::string typed_;
  bool text_field_ = false;
  glm::vec2 text_field_min_{0.0f}, text_field_max_{0.0f};
  std::vector<Joystick> joysticks_;
  std::vector<HandlerEntry> handlers_;
  int next_handler_ = 1;
};

}  // namespace fm
