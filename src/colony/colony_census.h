#pragma once

namespace fm {

class Ant_Brain;
class AntColony;
class Scene;

// What the colony holds at one moment, counted one way for the overview's
// charts and for the health report, so that the two never disagree.
struct ColonyCensus {
  // Living, working ants by caste (insects are not ants of the colony).
  int forager = 0;
  int nest_worker = 0;
  int queen = 0;
  int male = 0;
  int eggs = 0;         // eggs in the world
  int larvae = 0;       // larvae in the world, pupae among them
  int pupae = 0;        // larvae that have pupated and wait to emerge
  int food_stored = 0;  // living pieces in the colony's store

  int ants() const { return forager + nest_worker + queen + male; }
  bool operator==(const ColonyCensus&) const = default;
};

// An ant of the colony that runs: switched on, in the world, not an insect.
bool is_working_ant(const Ant_Brain& brain);
// "forager", "nest_worker", "queen" or "male".
const char* caste_name(const Ant_Brain& brain, const AntColony* colony);

ColonyCensus take_colony_census(Scene& scene);

}  // namespace fm
