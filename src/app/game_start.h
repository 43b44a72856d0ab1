#pragma once
#include <string>

#include "app/command_line.h"

namespace fm {

class Engine;
class Scene;

// Stands in for the main menu's choice: with --world-size, a "Game_Info"
// record for a new game of that size, made before the game scene loads.
void prepare_game_info(Engine& engine, const CommandLine& command);
// With --events, one line per colony event on standard output.
void print_events(Scene& scene);
// With --spawn, fires the spawners named there; false, after saying which
// name matched no armed spawner, when one did not.
bool wake_spawners(Engine& engine, const CommandLine& command);
// The colony's counts, for the end of a headless run.
std::string colony_summary(Scene& scene);

}  // namespace fm
