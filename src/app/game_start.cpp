#include "app/game_start.h"

#include <algorithm>
#include <cstdio>

#include "brood/egg.h"
#include "brood/larva_brain.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/save_slots.h"
#include "gameflow/slot_name.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/safe_area.h"
#include "wildlife/spawner.h"

namespace fm {

std::string prepare_game_info(Engine& engine, const CommandLine& command) {
  if (command.world_size < 0 && command.load_slot.empty() && !command.queen_fed) return {};
  const SaveSlots slots(engine.data());
  std::string file = slot_file_name(command.load_slot);
  // Earlier versions kept names as typed, decomposed accents included.
  if (const std::string as_typed = command.load_slot + std::string(slot_suffix); !slots.exists(file)) {
    if (slots.exists(as_typed)) file = as_typed;
  }
  if (!command.load_slot.empty()) {
    const SaveReading reading = slots.read(file);
    if (!reading.world) return "cannot load the save '" + command.load_slot + "': " + reading.problem.describe();
  }
  Object& record = engine.scene().create("Game_Info");
  record.set_survives_scene_change(true);
  auto& info = record.add_component<Game_Info>();
  info.new_game = command.load_slot.empty();
  if (!info.new_game) info.save_path = slots.path_of(file);
  // A new world without a size keeps the generator's own numbers.
  info.size = info.new_game ? command.world_size : std::max(command.world_size, 0);
  info.queen_fed = command.queen_fed;
  return {};
}

std::string save_world_as(Engine& engine, const std::string& name) {
  Data_Manager* saver = engine.scene().find_component<Data_Manager>();
  if (!saver) return "there is no world to save";
  if (!saver->is_world_ready()) return "the world was not built yet (run at least 1.3 s)";
  if (!saver->save_to_slot(slot_file_name(name))) return saver->last_problem();
  // The game restores from the stored copy: a save without it is not whole.
  if (engine.preferences().commit_failed()) {
    return "the slot was written, but not the stored copy of the save in " + std::string(Preferences::file_name);
  }
  return {};
}

void apply_engine_options(Engine& engine, const CommandLine& command) {
  if (command.quality >= 0) engine.hold_quality_level(command.quality);
  engine.game_speed().set_speed(command.speed);
  if (command.touch) engine.scene().system<Input>().set_touch_only(true);
  const auto [left, top, right, bottom] = command.safe_area;
  engine.scene().system<SafeArea>().set_insets({float(left), float(top), float(right), float(bottom)});
}

void print_events(Scene& scene) {
  event_log(scene).listen([](double game_time, std::string_view kind, std::string_view detail) {
    // The two views carry their own length and need not end in a zero byte, hence the explicit
    // precisions.
    std::printf("[%9.2f s] %.*s%s%.*s\n", game_time, static_cast<int>(kind.size()), kind.data(),
                detail.empty() ? "" : ": ", static_cast<int>(detail.size()), detail.data());
    // Line by line, also into a pipe or a file: a killed run keeps its events.
    std::fflush(stdout);
  });
}

bool wake_spawners(Engine& engine, const CommandLine& command) {
  if (command.spawn.empty()) return true;
  // One frame first, so that the terrain the objects are placed on exists.
  engine.run_frames(1);
  Scene& scene = engine.scene();
  for (const std::string& name : command.spawn) {
    if (Spawner::fire_named(scene, name) == 0) {
      say_problem("--spawn: the world has no spawner named '" + name + "'");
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
  // Independent of the colony: a scene without one can still report its events, and with neither
  // the result is empty.
  const auto& counts = event_log(scene).counts();
  if (!counts.empty()) {
    out += "events:";
    for (const auto& [kind, n] : counts) out += " " + kind + " " + std::to_string(n) + ";";
    out += "\n";
  }
  return out;
}

}  // namespace fm
