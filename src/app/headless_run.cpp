#include <chrono>
#include <cstdio>

#include "app/app_lifecycle.h"
#include "app/colony_health.h"
#include "app/game_start.h"
#include "app/run_modes.h"
#include "app/run_start.h"
#include "app/script_start.h"
#include "platform/audio/audio_mixer.h"
#include "platform/content/content_location.h"
#include "platform/core/log.h"
#include "platform/storage/data_folder.h"

namespace fm {

namespace {
// One fixed step per frame: the simulation runs exactly as it would at
// 50 frames a second, as fast as the machine allows, and as a script
// plays it in the window.
constexpr float headless_frame_time = script_frame_time;
}  // namespace

EngineSettings engine_settings_for(const CommandLine& command) {
  EngineSettings settings;
  settings.data_dir = command.data_dir;
  settings.content = open_game_content(command.content_dir);
  settings.seed = command.seed;
  settings.language = command.language;
  return settings;
}

namespace {
// Written like every other file of the game: whole or not at all.
bool write_report(const std::string& file, const std::string& json) {
  // Into a folder that exists: a mistyped path makes no folders.
  std::string error;
  if (!DataFolder::write_atomically(file, json, error)) {
    log_error("the health report could not be written: ", error);
    return false;
  }
  return true;
}
}  // namespace

int run_headless(const CommandLine& command) {
  std::optional<ScriptPlayer> script;
  if (!read_script_of(command, script)) return 2;
  EngineSettings settings = engine_settings_for(command);
  settings.manual_clock = true;
  settings.frame_time = headless_frame_time;
  Engine engine(settings);
  if (!start_run(engine, command, script)) return 2;
  const bool watch_health = command.events || !command.report_file.empty();
  if (watch_health) colony_health(engine.scene());

  const auto started = std::chrono::steady_clock::now();
  if (script) {
    AppLifecycle lifecycle(engine);
    script->set_app_event_sender([&lifecycle](const SDL_Event& event) { lifecycle.handle(event); });
    // The script's seconds, which go on while it keeps the game paused.
    const double end = script->seconds_played(engine.clock()) + command.seconds;
    while (!engine.quit_requested() && script->seconds_played(engine.clock()) + 1e-6 < end) {
      script->before_frame(engine.scene());
      engine.frame();
      lifecycle.after_frame();
    }
  } else {
    engine.run_for(command.seconds);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const double game = engine.clock().time_precise();
  std::printf("headless: %llu frames, %.1f game s in %.2f wall s (%.0f game s per wall s), %zu objects\n",
              static_cast<unsigned long long>(engine.clock().frame_count()), game, wall, wall > 0.0 ? game / wall : 0.0,
              engine.scene().object_count());
  std::fputs(colony_summary(engine.scene()).c_str(), stdout);
  if (!command.save_slot.empty()) {
    if (const std::string problem = save_world_as(engine, command.save_slot); !problem.empty()) {
      say_problem("--save-as " + command.save_slot + ": " + problem);
      return 1;
    }
    std::printf("saved as %s\n", terminal_text(command.save_slot).c_str());
  }
  if (watch_health) {
    ColonyHealthFigures health = colony_health(engine.scene()).figures();
    if (script) health.sound = engine.scene().system<AudioMixer>().started();
    if (command.events) std::fputs(health.summary().c_str(), stdout);
    if (!command.report_file.empty() && !write_report(command.report_file, health.to_json())) return 1;
  }
  return 0;
}

}  // namespace fm
