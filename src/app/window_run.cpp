#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/game_start.h"
#include "app/game_view.h"
#include "app/run_modes.h"
#include "app/run_start.h"
#include "app/script_start.h"
#include "app/view_pose.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"

namespace fm {

namespace {
// Screenshots step the game by fixed frames, so the same command gives
// the same picture.
constexpr float screenshot_frame_time = 1.0f / 60.0f;

// A script plays the window on the same fixed frames as a headless run, so
// that it replays the same; the frames wait for the wall clock to keep
// the script's pace (where drawing is slower, it plays slower).
class ScriptPace {
 public:
  void after_frame() {
    ++frames_;
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(frames_ * double(script_frame_time)));
    const auto now = std::chrono::steady_clock::now();
    if (now < due)
      std::this_thread::sleep_until(due);
    else
      start_ += now - due;  // a slow frame is not made up by hurrying the next ones
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int64_t frames_ = 0;
};

// A script's `shot` saves the picture the window showed last; one that
// could not be written makes the run end as failed.
void take_shots_with(ScriptPlayer& script, const GameView& view, bool& shot_failed) {
  script.set_shot_taker([&view, &shot_failed](const std::string& file) {
    std::string error;
    if (view.save_screenshot(file, error)) {
      std::printf("shot: %s\n", terminal_text(file).c_str());
    } else {
      say_problem("shot " + file + ": " + error);
      shot_failed = true;
    }
  });
}

// A start that found no window or no OpenGL: in the log too (the engine
// still holds it open), and, for a player who started the game from a
// menu and sees no terminal, in a message box where a window system can
// show one. An unattended run (a script, a screenshot) waits for no click.
int failed_start(const Engine& engine, const CommandLine& command, const WindowError& error) {
  log_error("the game could not start: ", error.what());
  const bool watched = command.mode == CommandLine::Mode::window && command.script_file.empty();
  if (watched && error.kind() == WindowError::Kind::no_opengl) {
    show_message_box("Formicarium", engine.language().translate("Formicarium 无法启动。\n\n") + error.what());
  }
  return 1;
}

}  // namespace

int run_window(const CommandLine& command) {
  std::optional<ScriptPlayer> script;
  if (!read_script_of(command, script)) return 2;
  EngineSettings settings = engine_settings_for(command);
  settings.manual_clock = script.has_value();
  settings.frame_time = script_frame_time;
  AudioMixer::allow_device(true);
  bool shot_failed = false;
  Engine engine(settings);
  try {
    WindowSettings window;
    window.gles = command.gles || WindowSettings::default_gles;
    if (command.width > 0) window.size = {command.width, command.height};
    GameView view(engine, window);
    view.set_stats_shown(command.stats);
    if (script) view.set_pause_on_focus_loss(false);
    // A view, a slot, a script or a spawner asked for skips the menu and
    // opens the game, so that a script's steps meet the game's screen; a
    // script from the start meets the buttons of several scenes, each only
    // once it is there, and a press of a missing one is said when it comes.
    const bool straight_to_game = !command.view.empty() || !command.load_slot.empty() ||
                                  (script && !command.from_start) || !command.spawn.empty();
    if (!start_run(engine, command, script, straight_to_game ? game_scene : start_scene)) return 2;
    if (script) take_shots_with(*script, view, shot_failed);
    // The system's events, queued as the system queues them, for the window to take.
    if (script)
      script->set_app_event_sender([](const SDL_Event& event) {
        SDL_Event queued = event;
        SDL_PushEvent(&queued);
      });
    bool posed = command.view.empty();
    ScriptPace pace;
    const double end = script ? script->seconds_played(engine.clock()) + command.seconds : 0.0;
    // The frame: the window's events, the script's, then the engine's
    // steps, drawing last.
    while (!engine.quit_requested() && view.pump_events()) {
      if (script && command.seconds_given && script->seconds_played(engine.clock()) + 1e-6 >= end) break;
      if (script) script->before_frame(engine.scene());
      view.frame();
      if (script) pace.after_frame();
      if (!posed && engine.scene().clock().time_precise() >= view_pose_time) {
        posed = true;
        if (!pose_view(engine.scene(), command.view)) return 1;
      }
    }
    engine.post(AppEvent::quitting);
  } catch (const WindowError& error) {
    return failed_start(engine, command, error);
  }
  return shot_failed ? 1 : 0;
}

int run_screenshot(const CommandLine& command) {
  std::optional<ScriptPlayer> script;
  if (!read_script_of(command, script)) return 2;
  EngineSettings settings = engine_settings_for(command);
  settings.manual_clock = true;
  settings.frame_time = script ? script_frame_time : screenshot_frame_time;
  bool shot_failed = false;
  Engine engine(settings);
  try {
    WindowSettings window;
    if (command.width > 0) window.size = {command.width, command.height};
    window.fit_to_screen = false;
    window.visible = false;
    window.vsync = false;
    window.needs_display = false;
    window.gles = command.gles || WindowSettings::default_gles;
    GameView view(engine, window);
    view.set_stats_shown(command.stats);
    if (!start_run(engine, command, script)) return 2;
    if (script) take_shots_with(*script, view, shot_failed);
    // Most frames pass undrawn, without the window's events: handed over at once.
    if (script) script->set_app_event_sender([&view](const SDL_Event& event) { view.lifecycle().handle(event); });
    // The seconds before the shot pass undrawn, with the script playing
    // (on its own time, which a pause does not stop).
    if (script) {
      const double end = script->seconds_played(engine.clock()) + command.screenshot_at;
      view.run_undrawn([&] { return script->seconds_played(engine.clock()) + 1e-6 < end; },
                       [&] { script->before_frame(engine.scene()); });
    } else {
      view.run_undrawn(command.screenshot_at);
    }
    bool posed = command.view.empty();
    for (int i = 0; i < command.frames && !engine.quit_requested(); ++i) {
      // The pose is taken once the colony is there, or in time for the
      // last frames of a short run.
      if ((!posed || view_follows(command.view)) &&
          (engine.scene().clock().time_precise() >= view_pose_time || i + 3 >= command.frames)) {
        posed = true;
        if (!pose_view(engine.scene(), command.view)) return 1;
      }
      view.pump_events();
      if (script) script->before_frame(engine.scene());
      view.frame();
    }
    std::string error;
    if (!view.save_screenshot(command.screenshot_file, error)) {
      say_problem("screenshot: " + error);
      return 1;
    }
    std::printf("screenshot: %s (%dx%d, %d frames)\n", terminal_text(command.screenshot_file).c_str(),
                view.renderer().size().x, view.renderer().size().y, command.frames);
  } catch (const WindowError& error) {
    return failed_start(engine, command, error);
  }
  return shot_failed ? 1 : 0;
}

}  // namespace fm
