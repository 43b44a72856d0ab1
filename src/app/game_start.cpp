#include "app/game_start.h"

#include <cstdio>

#include "brood/egg.h"
#include "brood/larva_brain.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "gameflow/game_info.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/scene.h"
#include "wildlife/spawner.h"

namespace fm {

void prepare_game_info(Engine& engine, const CommandLine& command) {
  if (command.world_size < 0 && !command.queen_fed) return;
  Object& record = engine.scene().create("Game_Info");
  record.set_survives_scene_change(true);
  auto& info = record.add_component<Game_Info>();
  info.new_game = true;
  info.size = command.world_size;
  info.queen_fed = command.queen_fed;
}

void print_events(Scene& scene) {
  event_log(scene).listen([](double game_time, std::string_view kind, std::string_view detail) {
    std::printf("[%9.2f s] %.*s%s%.*s\n", game_time, static_cast<int>(kind.size()), kind.data(),
                detail.empty() ? "" : ": ", static_cast<int>(detail.size()), detail.data());
  });
}

bool wake_spawners(Engine& engine, const CommandLine& command) {
  if (command.spawn.empty()) return true;
  // One frame first, so that the terrain the objects are placed on exists.
  engine.run_frames(1);
  Scene& scene = engine.scene();
  for (const std::string& name : command.spawn) {
    if (Spawner::fire_named(scene, name) == 0) {
      std::fprintf(stderr, "formicarium: --spawn: the world has no spawner named '%s'\n", name.c_str());
      return false;
    }
  }
  return true;
}

namespace {
template <class T>
size_t living(const std::vector<Ref<T>>& list) {
  size_t n = 0;
  for (const Ref<T>& entry : list) n += entry ? 1 : 0;
  return n;
}
}  // namespace

std::string colony_summary(Scene& scene) {
  std::string out;
  if (AntColony* colony = scene.find_component<AntColony>()) {
    out += "colony: " + std::to_string(living(colony->fouragier_ant)) + " foragers, " +
           std::to_string(living(colony->nest_ant)) + " nest workers, " +
           std::to_string(living(colony->queen_ant) + (colony->ant_queen ? 1 : 0)) + " queens, " +
           std::to_string(living(colony->male_ant)) + " males; " +
           std::to_string(scene.find_components<Larva_Brain>().size()) + " larvae, " +
           std::to_string(scene.find_components<Egg>().size()) + " eggs, " + std::to_string(living(colony->food)) +
           " stored food pieces\n";
  }
  const auto& counts = event_log(scene).counts();
  if (!counts.empty()) {
    out += "events:";
    for (const auto& [kind, n] : counts) out += " " + kind + " " + std::to_string(n) + ";";
    out += "\n";
  }
  return out;
}

}  // namespace fm
