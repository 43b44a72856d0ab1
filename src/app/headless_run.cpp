#include <chrono>
#include <cstdio>

#include "app/game_start.h"
#include "app/run_modes.h"
#include "platform/log.h"

namespace fm {

namespace {
// One fixed step per frame: the simulation runs exactly as it would at
// 50 frames a second, as fast as the machine allows.
constexpr float headless_frame_time = 0.02f;
constexpr int game_scene = 2;
}  // namespace

EngineSettings engine_settings_for(const CommandLine& command) {
  EngineSettings settings;
  settings.data_dir = command.data_dir;
  settings.seed = command.seed;
  return settings;
}

int run_headless(const CommandLine& command) {
  EngineSettings settings = engine_settings_for(command);
  settings.manual_clock = true;
  settings.frame_time = headless_frame_time;
  Engine engine(settings);
  prepare_game_info(engine, command);
  if (command.events) print_events(engine.scene());
  engine.load_scene_now(game_scene);
  if (!wake_spawners(engine, command)) return 2;

  const auto started = std::chrono::steady_clock::now();
  engine.run_for(command.seconds);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const double game = engine.clock().time_precise();
  std::printf("headless: %llu frames, %.1f game s in %.2f wall s (%.0f game s per wall s), %zu objects\n",
              static_cast<unsigned long long>(engine.clock().frame_count()), game, wall,
              wall > 0.0 ? game / wall : 0.0, engine.scene().object_count());
  std::fputs(colony_summary(engine.scene()).c_str(), stdout);
  return 0;
}

}  // namespace fm
