#include "colony/colony_census.h"

#include <string_view>

#include "brood/egg.h"
#include "brood/larva_brain.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "colony/ant_queen_brain.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "wildlife/insect_brain.h"

namespace fm {

bool is_working_ant(const Ant_Brain& brain) {
  return brain.is_updating && brain.object().is_active_in_hierarchy() && !dynamic_cast<const Insect_Brain*>(&brain);
}

const char* caste_name(const Ant_Brain& brain, const AntColony* colony) {
  if (dynamic_cast<const Ant_Queen_Brain*>(&brain)) return "queen";
  if (colony) {
    for (const Ref<Ant_Brain>& male : colony->male_ant) {
      if (male.get() == &brain) return "male";
    }
  }
  return brain.caste == caste_nest_worker ? "nest_worker" : "forager";
}

namespace {
int& count_of(ColonyCensus& census, std::string_view caste) {
  if (caste == "queen") return census.queen;
  if (caste == "male") return census.male;
  if (caste == "nest_worker") return census.nest_worker;
  return census.forager;
}
}  // namespace

ColonyCensus take_colony_census(Scene& scene) {
  ColonyCensus census;
  const AntColony* colony = scene.find_component<AntColony>();
  for (Ant_Brain* brain : scene.find_components<Ant_Brain>()) {
    if (is_working_ant(*brain)) ++count_of(census, caste_name(*brain, colony));
  }
  for (Egg* egg : scene.find_components<Egg>()) census.eggs += egg->is_prefab ? 0 : 1;
  for (Larva_Brain* larva : scene.find_components<Larva_Brain>()) {
    if (larva->is_prefab) continue;
    ++census.larvae;
    // Ten fed steps make a pupa; it lies still for its last seconds.
    if (larva->growth >= 1.0f) ++census.pupae;
  }
  if (colony) {
    for (const Ref<Object>& piece : colony->food) census.food_stored += piece ? 1 : 0;
  }
  return census;
}

}  // namespace fm
