// Heap in use over a long headless game at the largest menu world: a line
// every game ten minutes and, at the end, the ratio of the last hour's
// heap to the second hour's. Memory should stay flat once the colony has
// settled. Prints its figures.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gameflow/game_info.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace {

using namespace fm;

// Bytes the program holds from malloc: small blocks and mapped large ones.
double heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

}  // namespace

// Arguments: game seconds (14400: four hours), world size (3).
int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 14400.0;
  const int world_size = argc > 2 ? std::atoi(argv[2]) : 3;
  Log::instance().set_min_level(LogLevel::error);
  EngineSettings settings;
  settings.data_dir = std::filesystem::temp_directory_path() / "formicarium-bench";
  std::filesystem::create_directories(settings.data_dir);
  settings.log_to_file = false;
  settings.frame_time = 0.02f;
  Engine engine(settings);
  Object& record = engine.scene().create("Game_Info");
  record.set_survives_scene_change(true);
  Game_Info& info = record.add_component<Game_Info>();
  info.new_game = true;
  info.size = world_size;
  engine.load_scene_now(2);

  constexpr double step = 600.0;
  double at_second_hour = 0.0;
  double last = 0.0;
  const auto started = std::chrono::steady_clock::now();
  std::printf("%10s %12s %8s %8s\n", "game s", "heap MB", "objects", "wall s");
  for (double t = step; t <= seconds + 1e-6; t += step) {
    engine.run_for(step);
    last = heap_in_use();
    if (t >= 7200.0 && at_second_hour == 0.0) at_second_hour = last;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%10.0f %12.3f %8zu %8.0f\n", t, last / 1e6, engine.scene().object_count(), wall);
    std::fflush(stdout);
  }
  if (at_second_hour > 0.0 && seconds > 7200.0) {
    std::printf("heap at the end / at 2 h: %.3f\n", last / at_second_hour);
  }
  // Ends without freeing anything, so that a heap profiler run over the
  // bench reports what was alive at the end, by where it was allocated:
  // two runs of different lengths show what grows.
  std::fflush(stdout);
  std::_Exit(0);
}
