#include "app/run_start.h"

#include <cstdio>
#include <string>

#include "app/game_start.h"
#include "app/script_start.h"
#include "platform/core/engine.h"

namespace fm {

bool start_run(Engine& engine, const CommandLine& command, const std::optional<ScriptPlayer>& script, int build_index) {
  apply_engine_options(engine, command);
  if (const std::string problem = prepare_game_info(engine, command); !problem.empty()) {
    std::fprintf(stderr, "formicarium: %s\n", problem.c_str());
    return false;
  }
  if (command.events) print_events(engine.scene());
  engine.load_scene_now(build_index);
  if (build_index != game_scene) return true;
  return script_fits_scene(script, engine.scene()) && wake_spawners(engine, command);
}

}  // namespace fm
