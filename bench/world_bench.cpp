// The game scene run headless: game seconds simulated per wall-clock second
// and memory per ant, for the largest menu world and for a sandbox-sized
// colony of 2,000 ants made by the world generator. Prints its figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "colony/ant_colony.h"
#include "colony/ant_state.h"
#include "gameflow/game_info.h"
#include "gameflow/loader.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace {

using namespace fm;

// Resident memory of this process in bytes (Linux).
long resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  }
  return 0;
}

struct Figures {
  double game_per_wall;
  double bytes_per_ant;
  size_t ants;
};

Figures run(int world_size, int extra_ants, double seconds) {
  EngineSettings settings;
  settings.data_dir = std::filesystem::temp_directory_path() / "formicarium-bench";
  std::filesystem::create_directories(settings.data_dir);
  settings.log_to_file = false;
  settings.frame_time = 0.02f;
  Engine engine(settings);
  Object& record = engine.scene().create("Game_Info");
  record.set_survives_scene_change(true);
  record.add_component<Game_Info>().size = world_size;
  engine.load_scene_now(2);
  engine.run_for(2.0);  // the generator has made the colony
  const long before = resident_bytes();
  AntColony& colony = *engine.scene().find_component<AntColony>();
  if (extra_ants > 0) {
    // In groups of 20 over the foragers' ground: 2,000 ants on one point
    // would measure nothing but their own crowding.
    Loader& loader = *engine.scene().find_component<Loader>();
    Random& random = engine.scene().random();
    const glm::vec3 entrance = colony.nest_entrance_pos;
    for (int made = 0; made < extra_ants; made += 20) {
      const glm::vec3 at{entrance.x + random.range(colony.terrain_area_x.x, colony.terrain_area_x.y), entrance.y,
                         entrance.z + random.range(colony.terrain_area_z.x, colony.terrain_area_z.y)};
      loader.generate_ants(std::min(20, extra_ants - made), caste_forager, loader.pregab_ant.get(), at, false, true);
    }
  }
  engine.run_for(1.0);
  const long after = resident_bytes();
  const size_t ants = colony.fouragier_ant.size() + colony.nest_ant.size() + 1;
  const auto started = std::chrono::steady_clock::now();
  engine.run_for(seconds);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const double per_ant = extra_ants > 0 ? static_cast<double>(after - before) / extra_ants : 0.0;
  return {seconds / wall, per_ant, ants};
}

}  // namespace

// Arguments: game seconds of the menu world (3600) and of the sandbox world
// (120); 0 skips a run.
int main(int argc, char** argv) {
  const double menu_seconds = argc > 1 ? std::atof(argv[1]) : 3600.0;
  const double sandbox_seconds = argc > 2 ? std::atof(argv[2]) : 120.0;
  if (menu_seconds > 0.0) {
    const Figures menu = run(3, 0, menu_seconds);
    std::printf("world size 3 (%zu ants): %.1f game s per wall s over %.0f game s\n", menu.ants, menu.game_per_wall,
                menu_seconds);
  }
  if (sandbox_seconds > 0.0) {
    const Figures sandbox = run(3, 2000, sandbox_seconds);
    std::printf("world size 3 + 2,000 ants (%zu ants): %.1f game s per wall s over %.0f game s; %.0f bytes per ant\n",
                sandbox.ants, sandbox.game_per_wall, sandbox_seconds, sandbox.bytes_per_ant);
  }
  return 0;
}
