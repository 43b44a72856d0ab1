// Game time per wall second at x1, x2 and x4 in the game scene, in one run:
// first without a window (the simulation alone, as fast as the machine
// allows), then in a window on the wall clock as the player sees it, with
// where each drawn frame's time goes. On this machine's software OpenGL
// (llvmpipe under Xvfb) the drawing is the slow part.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/fm_speed_bench [wall seconds per speed] [quality]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "app/game_view.h"
#include "gameflow/game_info.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace {

using fm::Engine;
using fm::EngineSettings;

constexpr int game_scene = 2;
constexpr float speeds[] = {1.0f, 2.0f, 4.0f};

EngineSettings settings_for(bool manual) {
  EngineSettings s;
  s.data_dir = std::filesystem::temp_directory_path() / "formicarium-speed-bench";
  std::filesystem::remove_all(s.data_dir);
  std::filesystem::create_directories(s.data_dir);
  s.log_to_file = false;
  s.manual_clock = manual;
  s.frame_time = 0.02f;
  return s;
}

void start_game(Engine& engine) {
  fm::Object& record = engine.scene().create("Game_Info");
  record.set_survives_scene_change(true);
  record.add_component<fm::Game_Info>();
  engine.load_scene_now(game_scene);
}

double wall_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The simulation alone: game seconds per wall second at each speed, on the
// headless run's 0.02 s frames, each speed from the same start.
void headless(double seconds) {
  std::printf("headless (the simulation alone, 0.02 s frames, game s 20 to %.0f)\n%8s %14s %16s\n",
              20.0 + seconds * 20.0, "speed", "game s/wall s", "drawn frames");
  for (float speed : speeds) {
    Engine engine(settings_for(true));
    start_game(engine);
    engine.run_for(20.0);  // the colony is out of the nest
    engine.game_speed().set_speed(speed);
    const uint64_t frames = engine.clock().drawn_frame_count();
    const double game = engine.clock().time_precise();
    const auto start = std::chrono::steady_clock::now();
    engine.run_for(seconds * 20.0);
    const double wall = wall_since(start);
    std::printf("%7.0fx %14.1f %16llu\n", speed, (engine.clock().time_precise() - game) / wall,
                static_cast<unsigned long long>(engine.clock().drawn_frame_count() - frames));
  }
}

// In a window on the wall clock: what the player's speed buttons give.
void windowed(double seconds, int quality) {
  Engine engine(settings_for(false));
  if (quality >= 0) engine.hold_quality_level(quality);
  fm::WindowSettings window;
  window.size = {1280, 720};
  window.fit_to_screen = false;
  window.vsync = false;
  fm::GameView view(engine, window);
  start_game(engine);
  const auto warm = std::chrono::steady_clock::now();
  while (wall_since(warm) < 5.0 && view.pump_events()) view.frame();
  std::printf("\nwindow 1280x720, quality level %d, wall clock\n%8s %14s %8s %10s %10s %10s %10s\n",
              engine.quality_level(), "speed", "game s/wall s", "frames", "frame ms", "sim ms", "draw ms",
              "present ms");
  double at_one = 0.0;
  for (float speed : speeds) {
    engine.game_speed().set_speed(speed);
    const double game = engine.clock().time_precise();
    fm::FrameStats sum;
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    while (wall_since(start) < seconds && view.pump_events()) {
      view.frame();
      const fm::FrameStats& f = view.last_frame();
      sum.frame_ms += f.frame_ms;
      sum.simulation_ms += f.simulation_ms;
      sum.drawing_ms += f.drawing_ms;
      sum.presentation_ms += f.presentation_ms;
      ++frames;
    }
    const double rate = (engine.clock().time_precise() - game) / wall_since(start);
    if (speed == 1.0f) at_one = rate;
    const double n = frames > 0 ? frames : 1;
    std::printf("%7.0fx %14.2f %8d %10.1f %10.1f %10.1f %10.1f\n", speed, rate, frames, sum.frame_ms / n,
                sum.simulation_ms / n, sum.drawing_ms / n, sum.presentation_ms / n);
    if (speed == 4.0f && at_one > 0.0) std::printf("x4 against x1: %.2f\n", rate / at_one);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  const int quality = argc > 2 ? std::atoi(argv[2]) : -1;
  try {
    headless(seconds);
    windowed(seconds, quality);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fm_speed_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
