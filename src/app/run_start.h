#pragma once
#include <optional>

#include "app/command_line.h"
#include "app/input_script.h"

namespace fm {

class Engine;

constexpr int start_scene = 0;
constexpr int game_scene = 2;

// What every run mode does between making its engine and its first frame:
// the command line's engine options, the menu's choice stood in for
// (--load, --world-size, --queen-fed), the event lines, the scene loaded,
// then, in the game scene, the script checked against it and the spawners
// woken (a script from the start scene meets its buttons as they come). False, after saying why on stderr, when the run
// cannot go on (the caller exits with status 2).
bool start_run(Engine& engine, const CommandLine& command, const std::optional<ScriptPlayer>& script,
               int build_index = game_scene);

}  // namespace fm
