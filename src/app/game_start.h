#pragma once
#include <string>

#include "app/command_line.h"

namespace fm {

class Engine;
class Scene;

// Stands in for the main menu's choice, made before the game scene loads:
// with --load, a "Game_Info" record that restores that slot; with
// --world-size, one for a new game of that size. Returns why the slot
// cannot be loaded, or nothing.
std::string prepare_game_info(Engine& engine, const CommandLine& command);
// --save-as: writes the world to that slot; returns why it could not.
std::string save_world_as(Engine& engine, const std::string& name);
// --quality and --speed, on an engine just made.
void apply_engine_options(Engine& engine, const CommandLine& command);
// With --events, one line per colony event on standard output.
void print_events(Scene& scene);
// With --spawn, fires the spawners named there; false, after saying which
// name matched no armed spawner, when one did not.
bool wake_spawners(Engine& engine, const CommandLine& command);
// The colony's counts, for the end of a headless run.
std::string colony_summary(Scene& scene);

}  // namespace fm
