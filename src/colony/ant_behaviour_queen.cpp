#include "colony/ant_behaviour_queen.h"

#include "brood/food_source.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(Ant_Behaviour_Queen) { type.inherit<Ant_Behaviour>(); }

void Ant_Behaviour_Queen::Idle() {
  if (a->caste == caste_nest_worker) {
    a->Sleep(10.0f);
  } else {
    a->walk_around();
  }
}

void Ant_Behaviour_Queen::walk_around_in_nest() {
  Ant_Brain& queen = *a;
  queen.reset_brain();
  queen.go_to(queen.pick_nest_chamber(), 10.0f);
  Random& random = scene().random();
  if (random.range(0, 10) <= 5) queen.Sleep(random.range(0.0f, 10.0f));
  queen.Idle();
}

void Ant_Behaviour_Queen::Detect_enemy(Object* insect) {
  if (a->is_busy() && !look_for_pheromon) return;
  Ant_Brain& queen = *a;
  queen.stop();
  queen.attack_enemy(insect);
  // An enemy that is no food is fought, and that is all.
  Food_Source* food = insect ? insect->get_component<Food_Source>() : nullptr;
  if (!food) return;
  queen.eat_take_food(food);
  queen.go_to_nest();
  queen.go_to_nest_chamber(0);
  queen.Idle();
}

void Ant_Behaviour_Queen::lay_egg() {
  a->stop();
  a->lay_egg(1.0f, 1.0f);
  a->Idle();
}

void Ant_Behaviour_Queen::check_health_params() {
  Ant_Brain& queen = *a;
  if (queen.health_level <= -0.1f) queen.Die();
  ask_for_food();
  if (queen.enegy_level > 0.0f && !queen.is_busy()) lay_egg();
}

// In worlds where the queen is fed, a low queen calls a nest worker the way
// a hungry larva does, once at a time.
void Ant_Behaviour_Queen::ask_for_food() {
  Ant_Brain& queen = *a;
  AntColony* colony = queen.colony.get();
  if (!colony || !colony->queen_fed || queen.enegy_level > colony->queen_hungry_energy) return;
  for (const Ref<Ant_Brain>& worker : colony->nest_ant) {
    if (worker && worker->is_feeding(queen.object())) return;
  }
  colony->call_nest_worker_to_feed(queen.object(), queen_call_distance);
}

}  // namespace fm
