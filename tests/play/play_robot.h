#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "app/player_health.h"

namespace fm::testing {

// A place in the shipped game scene where the robot puts the player's ant:
// x and z, and a height to look down for the floor from (inside a cave for
// the nest, above everything for the hill).
struct StartPoint {
  const char* name;
  glm::vec3 look_down_from;
};

// Surface, hill, the nest's mouth and ramp, and every chamber.
const std::vector<StartPoint>& start_points();

struct RobotRun {
  unsigned seed = 1;
  StartPoint start{};
  float heading = 0.0f;   // degrees about world up
  double seconds = 60.0;  // of game time with the robot's hands on the keys
};

struct RobotResult {
  PlayerHealthFigures figures;
  bool placed = false;  // a floor was found under the start point
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  std::string script;  // the inputs played, as an input script
};

// The robot's inputs for one run: held keys and turns, jumps, bites, drops
// and body changes, drawn from the seed.
std::string robot_script(unsigned seed, double seconds);
// Plays one run in a new game scene (the smallest world, as a new game).
RobotResult run_robot(const RobotRun& run);

}  // namespace fm::testing
