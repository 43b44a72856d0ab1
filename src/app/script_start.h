#pragma once
#include <optional>

#include "app/command_line.h"
#include "app/input_script.h"

namespace fm {

class Scene;

// With --script: the script read from its file, or empty with the reason
// printed when the file cannot be used (the caller exits with status 2).
// Without --script: an empty player and true.
bool read_script_of(const CommandLine& command, std::optional<ScriptPlayer>& player);
// Once the game scene is loaded: whether every button the script presses
// exists, printing the first one that does not.
bool script_fits_scene(const std::optional<ScriptPlayer>& player, const Scene& scene);

}  // namespace fm
