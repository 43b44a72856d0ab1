#include "app/script_start.h"

#include "platform/core/log.h"

namespace fm {

bool read_script_of(const CommandLine& command, std::optional<ScriptPlayer>& player) {
  player.reset();
  if (command.script_file.empty()) return true;
  InputScriptResult read = read_input_script(command.script_file);
  if (!read.script) {
    say_problem("--script: " + read.error);
    return false;
  }
  player.emplace(std::move(*read.script));
  return true;
}

bool script_fits_scene(const std::optional<ScriptPlayer>& player, const Scene& scene) {
  if (!player) return true;
  const std::string missing = player->check_widgets(scene);
  if (missing.empty()) return true;
  say_problem("--script: " + missing);
  return false;
}

}  // namespace fm
