#include "app/input_script.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/core/clock.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/input/pointer_events.h"
#include "platform/storage/file_reading.h"
#include "platform/ui/button.h"

namespace fm {

namespace {

std::optional<float> number(const std::string& word) {
  try {
    size_t used = 0;
    const float value = std::stof(word, &used);
    // The whole word has to be a finite number: in "1.5s" only three of four characters are used,
    // so it is refused, as is "inf". Words that std::stof throws on, such as "abc" or "1e99", end
    // in the handler below.
    if (used != word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
  } catch (...) {
    return std::nullopt;
  }
}

// Reads one line's step; the reason it cannot, otherwise.
std::string parse_line(const std::vector<std::string>& words, ScriptStep& step) {
  const std::string& verb = words[0];
  const size_t args = words.size() - 1;
  auto wrong_count = [&](const char* form) { return "'" + verb + "' takes " + form; };
  if (verb == "wait") {
    if (args != 1) return wrong_count("one number of seconds");
    const auto s = number(words[1]);
    if (!s || *s < 0.0f) return "'" + words[1] + "' is no number of seconds";
    step.kind = ScriptStep::Kind::wait;
    step.seconds = *s;
  } else if (verb == "key") {
    if (args != 2) return wrong_count("a key name and 'down' or 'up'");
    const auto key = key_from_name(words[1]);
    if (!key) return "no key named '" + words[1] + "'";
    if (words[2] != "down" && words[2] != "up") return "expected 'down' or 'up', not '" + words[2] + "'";
    step.kind = ScriptStep::Kind::key;
    step.key = int(*key);
    step.down = words[2] == "down";
  } else if (verb == "axis") {
    if (args != 2) return wrong_count("an axis name and a value");
    if (words[1] != "Vertical" && words[1] != "Horizontal") return "no axis named '" + words[1] + "'";
    const auto v = number(words[2]);
    if (!v || *v < -1.0f || *v > 1.0f) return "an axis value is a number from -1 to 1, not '" + words[2] + "'";
    step.kind = ScriptStep::Kind::axis;
    step.name = words[1];
    step.value.x = *v;
  } else if (verb == "joystick" || verb == "tap" || verb == "click") {
    if (args != 2) return wrong_count("two numbers");
    const auto x = number(words[1]);
    const auto y = number(words[2]);
    if (!x || !y) return "expected two numbers after '" + verb + "'";
    const bool pointer = verb != "joystick";
    if (!pointer && (std::abs(*x) > 1.0f || std::abs(*y) > 1.0f)) return "joystick values lie from -1 to 1";
    if (pointer && (*x < 0.0f || *y < 0.0f)) return "a " + verb + " is at a screen point, pixels from the bottom-left";
    step.kind = verb == "tap"     ? ScriptStep::Kind::tap
                : verb == "click" ? ScriptStep::Kind::click
                                  : ScriptStep::Kind::joystick;
    step.value = {*x, *y};
  } else if (verb == "app") {
    if (args != 1 || (words[1] != "background" && words[1] != "foreground" && words[1] != "terminate"))
      return wrong_count("'background', 'foreground' or 'terminate'");
    step.kind = ScriptStep::Kind::app;
    step.name = words[1];
  } else if (verb == "button") {
    if (args != 1) return wrong_count("a controller button's name");
    step.key = Input::controller_button_from_name(words[1]);
    if (step.key < 0) return "no controller button named '" + words[1] + "'";
    step.kind = ScriptStep::Kind::button;
  } else if (verb == "press" || verb == "type" || verb == "shot") {
    if (args < 1) return wrong_count(verb == "press" ? "a widget name" : verb == "type" ? "a text" : "a file name");
    step.kind = verb == "press"  ? ScriptStep::Kind::press
                : verb == "type" ? ScriptStep::Kind::type
                                 : ScriptStep::Kind::shot;
    for (size_t i = 1; i < words.size(); ++i) step.name += (i > 1 ? " " : "") + words[i];
    if (verb == "shot" && !step.name.ends_with(".png"))
      return "a shot is saved as a .png file, not '" + step.name + "'";
  } else {
    return "unknown step '" + verb + "' (wait, key, axis, joystick, press, tap, click, button, type, shot, app)";
  }
  return {};
}

Button* find_button(const Scene& scene, const std::string& name) {
  Object* found = scene.find(name, true);
  // An object found by the scene's own lookup settles the matter: if it has no Button the answer
  // is null, without trying the search below.
  if (found) return found->get_component<Button>();
  Button* match = nullptr;
  scene.for_each_object([&](Object& o) {
    // The first match wins. Objects about to be destroyed are passed over, and one of the right
    // name without a Button does not end the search.
    if (!match && o.name == name && !o.is_destroy_requested()) match = o.get_component<Button>();
  });
  return match;
}

// Not one of the player's own fingers, which SDL numbers from 0.
constexpr int64_t script_finger = 1000;

}  // namespace

InputScriptResult parse_input_script(const std::string& text, const std::filesystem::path& file) {
  InputScript script;
  script.file = file;
  std::istringstream lines(text);
  std::string line;
  int number_of_line = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so that messages give the line as an
    // editor shows it.
    ++number_of_line;
    // A # starts a comment anywhere in the line, so a typed text or a widget name cannot contain
    // one.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string w; split >> w;) words.push_back(w);
    if (words.empty()) continue;
    ScriptStep step;
    step.line = number_of_line;
    if (std::string reason = parse_line(words, step); !reason.empty()) {
      return {std::nullopt, file.string() + ":" + std::to_string(number_of_line) + ": " + reason};
    }
    script.steps.push_back(std::move(step));
  }
  return {std::move(script), {}};
}

InputScriptResult read_input_script(const std::filesystem::path& file) {
  const FileText read = read_file_text(file, script_file_limit);
  if (!read.text) return {std::nullopt, file.string() + ": cannot be read (" + read.problem + ")"};
  return parse_input_script(*read.text, file);
}

std::string ScriptPlayer::check_widgets(const Scene& scene) const {
  for (const ScriptStep& step : script_.steps) {
    if (step.kind != ScriptStep::Kind::press || find_button(scene, step.name)) continue;
    return script_.file.string() + ":" + std::to_string(step.line) + ": the scene has no button named '" + step.name +
           "'";
  }
  return {};
}

double ScriptPlayer::seconds_played(const Clock& clock) const {
  const double game = clock.time_precise();
  const uint64_t frames = clock.frame_count() - counted_frames_;
  const bool stood_still = frames > 0 && game <= counted_game_time_;
  return game + paused_seconds_ + (stood_still ? script_frame_time * static_cast<double>(frames) : 0.0);
}

void ScriptPlayer::before_frame(Scene& scene) {
  Input& input = scene.system<Input>();
  release_pointer(input);
  if (release_button_ >= 0) {
    input.set_controller_button(release_button_, false);
    release_button_ = -1;
  }
  const Clock& clock = scene.clock();
  const double now = seconds_played(clock);
  paused_seconds_ = now - clock.time_precise();
  counted_frames_ = clock.frame_count();
  counted_game_time_ = clock.time_precise();
  while (next_ < script_.steps.size() && now + 1e-6 >= resume_at_) {
    const ScriptStep& step = script_.steps[next_++];
    if (step.kind == ScriptStep::Kind::wait) {
      resume_at_ = now + step.seconds;
      if (step.seconds > 0.0f) break;
      continue;
    }
    run(step, scene);
  }
  // Held values are fed again every frame, as a hand on the stick would.
  input.set_controller_stick(stick_);
  if (joystick_ != glm::vec2(0.0f)) input.set_joystick("Joystick", joystick_, TouchPhase::moved);
}

void ScriptPlayer::release_pointer(Input& input) {
  if (release_pointer_ == Pointer::finger)
    input.handle_event(finger_event(input, SDL_FINGERUP, script_finger, tapped_at_));
  if (release_pointer_ == Pointer::mouse) input.handle_event(mouse_event(input, SDL_MOUSEBUTTONUP, tapped_at_));
  release_pointer_ = Pointer::none;
}

void ScriptPlayer::send_app_events(const ScriptStep& step) {
  if (!send_app_event_) {
    std::fprintf(stderr, "%s:%d: this run sends no app events; skipped\n", script_.file.string().c_str(), step.line);
    return;
  }
  // The events SDL sends, in its order.
  const std::vector<Uint32> types =
      step.name == "background"   ? std::vector<Uint32>{SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}
      : step.name == "foreground" ? std::vector<Uint32>{SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}
                                  : std::vector<Uint32>{SDL_APP_TERMINATING};
  for (const Uint32 type : types) {
    SDL_Event event{};
    event.type = type;
    send_app_event_(event);
  }
}

void ScriptPlayer::run(const ScriptStep& step, Scene& scene) {
  Input& input = scene.system<Input>();
  switch (step.kind) {
    case ScriptStep::Kind::key:
      input.set_key(Key(step.key), step.down);
      break;
    case ScriptStep::Kind::axis:
      (step.name == "Vertical" ? stick_.y : stick_.x) = step.value.x;
      break;
    case ScriptStep::Kind::joystick:
      joystick_ = step.value;
      break;
    case ScriptStep::Kind::button:
      input.set_controller_button(step.key, true);
      release_button_ = step.key;
      break;
    case ScriptStep::Kind::tap:
      input.handle_event(finger_event(input, SDL_FINGERDOWN, script_finger, step.value));
      tapped_at_ = step.value;
      release_pointer_ = Pointer::finger;
      break;
    case ScriptStep::Kind::click:
      input.handle_event(mouse_event(input, SDL_MOUSEMOTION, step.value));
      input.handle_event(mouse_event(input, SDL_MOUSEBUTTONDOWN, step.value));
      tapped_at_ = step.value;
      release_pointer_ = Pointer::mouse;
      break;
    case ScriptStep::Kind::app:
      send_app_events(step);
      break;
    case ScriptStep::Kind::press: {
      Button* button = find_button(scene, step.name);
      if (button && button->is_shown() && button->interactable)
        button->click();
      else
        std::fprintf(stderr, "%s:%d: '%s' is not shown, the press is skipped\n", script_.file.string().c_str(),
                     step.line, step.name.c_str());
      break;
    }
    case ScriptStep::Kind::type:
      input.add_typed_text(step.name);
      break;
    case ScriptStep::Kind::shot:
      if (take_shot_)
        take_shot_(step.name);
      else
        std::fprintf(stderr, "%s:%d: shots are taken in a window run only; skipped\n", script_.file.string().c_str(),
                     step.line);
      break;
    case ScriptStep::Kind::wait:
      break;
  }
}

}  // namespace fm
