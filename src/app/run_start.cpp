#include "app/run_start.h"

#include <string>
#include <vector>

#include "app/game_start.h"
#include "app/script_start.h"
#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/save_slots.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fm {

namespace {
// A save naming a cave the game does not have would build no world: it is
// refused before the run, like a save that cannot be read.
std::string load_problem(Engine& engine, const CommandLine& command) {
  if (command.load_slot.empty()) return {};
  const Game_Info* info = engine.scene().find_component<Game_Info>(true);
  const Data_Manager* saver = engine.scene().find_component<Data_Manager>(true);
  const SaveSlots slots(engine.data());
  const auto file = info ? slots.file_of(info->save_path) : std::nullopt;
  const SaveReading reading = file ? slots.read(*file) : SaveReading{};
  if (!saver || !reading.world) return {};
  const std::string missing = saver->missing_cave(*reading.world);
  return missing.empty() ? "" : "cannot load the save '" + command.load_slot + "': " + missing;
}
}  // namespace

bool start_run(Engine& engine, const CommandLine& command, const std::optional<ScriptPlayer>& script, int build_index) {
  // Nobody plays a headless or screenshot run: the hints it shows, the steps
  // it walks and the settings it changes are not the player's. Only the
  // save it was asked for (--save-as) is kept, with its stored copy.
  if (command.mode != CommandLine::Mode::window) {
    std::vector<std::string> written;
    if (!command.save_slot.empty()) written.emplace_back(Data_Manager::key_data);
    engine.preferences().hold(std::move(written));
  }
  apply_engine_options(engine, command);
  if (const std::string problem = prepare_game_info(engine, command); !problem.empty()) {
    say_problem(problem);
    return false;
  }
  if (command.events) print_events(engine.scene());
  engine.load_scene_now(build_index);
  if (build_index != game_scene) return true;
  if (const std::string problem = load_problem(engine, command); !problem.empty()) {
    say_problem(problem);
    return false;
  }
  return script_fits_scene(script, engine.scene()) && wake_spawners(engine, command);
}

}  // namespace fm
