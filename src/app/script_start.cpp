/*
 * Loads the script named on the command line into an optional player and later tests that player
 * against a loaded scene; either step prints its reason to stderr when it fails.
 */
#include "app/script_start.h"

#include <cstdio>

namespace fm {

bool read_script_of(const CommandLine& command, std::optional<ScriptPlayer>& player) {
  // Cleared first, so a failed read never leaves the caller an earlier player.
  player.reset();
  if (command.script_file.empty()) return true;
  InputScriptResult read = read_input_script(command.script_file);
  if (!read.script) {
    std::fprintf(stderr, "formicarium: --script: %s\n", read.error.c_str());
    return false;
  }
  player.emplace(std::move(*read.script));
  return true;
}

bool script_fits_scene(const std::optional<ScriptPlayer>& player, const Scene& scene) {
  if (!player) return true;
  const std::string missing = player->check_widgets(scene);
  if (missing.empty()) return true;
  std::fprintf(stderr, "formicarium: --script: %s\n", missing.c_str());
  return false;
}

}  // namespace fm
