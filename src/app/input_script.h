#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace fm {

class Clock;
class Input;
class Scene;

// A script drives the game in frames of this length in every run, the
// window's too, so that it replays the same wherever it plays. While the
// game is paused each frame still counts this much of the script's time,
// so that its waits run on and a paused run comes to its end.
constexpr float script_frame_time = 0.02f;

// One line of an input script.
struct ScriptStep {
  enum class Kind { wait, key, axis, joystick, press, tap, click, button, type, shot, app };
  Kind kind = Kind::wait;
  int line = 0;
  float seconds = 0.0f;   // wait
  int key = 0;            // key: the key's code; button: the controller button's
  bool down = false;      // key
  std::string name;       // axis: "Vertical" or "Horizontal"; press: the widget;
                          // type: the text; shot: the picture's file; app: where it goes
  glm::vec2 value{0.0f};  // axis (x only), joystick, tap and click (screen pixels)
};

// Timed input read from a small text file, one step a line:
//
//   # a comment; blank lines are skipped
//   wait 1.5            let 1.5 seconds pass (game seconds; paused ones
//                       count too)
//   key w down          a key goes down (or "up"): any name of key_from_name
//   axis Vertical 1     the stick's axis, -1..1 ("Vertical" or "Horizontal")
//   joystick 0 1        the on-screen stick held at x, y (0 0 lets it go)
//   press Mandible      click the button of that object name or path, if shown
//   tap 640 360         a finger down and up at a screen point (pixels
//                       from the bottom-left corner), as a touch screen
//                       sends it
//   click 640 360       the mouse's left button down and up there
//   button a            press and release a game controller's button (a, b,
//                       x, y, start, back, dpup, dpdown, dpleft, dpright...)
//   type 蚁巢           type text into the field being edited, as a
//                       keyboard (or a phone's) would
//   shot menu.png       save what the window shows (window runs only)
//   app background      the system sends the app away ("background"),
//                       brings it back ("foreground") or ends it
//                       ("terminate"), as a phone does
//
// The steps up to a wait happen together at the start of a frame. A wait
// counts game time, and wall time while the game is paused, so that a
// script can play the pause menu.
struct InputScript {
  std::filesystem::path file;
  std::vector<ScriptStep> steps;
};

struct InputScriptResult {
  std::optional<InputScript> script;
  std::string error;  // "FILE:LINE: reason" when the file cannot be used
};

InputScriptResult read_input_script(const std::filesystem::path& file);
InputScriptResult parse_input_script(const std::string& text, const std::filesystem::path& file);

// Plays a script into a scene's input, called before each frame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

  // The first pressed widget that the loaded scene does not have, as
  // "FILE:LINE: reason", or empty when every one exists.
  std::string check_widgets(const Scene& scene) const;
  // Where `shot` steps go; without it they are skipped with a message.
  void set_shot_taker(std::function<void(const std::string& file)> take) { take_shot_ = std::move(take); }
  // Where `app` steps send the system's events; without it they are
  // skipped with a message.
  void set_app_event_sender(std::function<void(const SDL_Event&)> send) { send_app_event_ = std::move(send); }
  void before_frame(Scene& scene);
  bool finished() const {
    return next_ >= script_.steps.size() && release_pointer_ == Pointer::none && release_button_ < 0;
  }
  // The script's time: the game's, plus script_frame_time for every frame
  // the paused game stood still.
  double seconds_played(const Clock& clock) const;

 private:
  enum class Pointer { none, finger, mouse };
  void run(const ScriptStep& step, Scene& scene);
  void release_pointer(Input& input);
  void send_app_events(const ScriptStep& step);
  InputScript script_;
  size_t next_ = 0;
  double resume_at_ = 0.0;
  double paused_seconds_ = 0.0;
  uint64_t counted_frames_ = 0;
  double counted_game_time_ = 0.0;
  Pointer release_pointer_ = Pointer::none;
  int release_button_ = -1;
  glm::vec2 tapped_at_{0.0f};
  glm::vec2 stick_{0.0f};
  glm::vec2 joystick_{0.0f};
  std::function<void(const std::string&)> take_shot_;
  std::function<void(const SDL_Event&)> send_app_event_;
};

}  // namespace fm
