#pragma once
#include "colony/ant_brain.h"

namespace fm {

class Insect_Core;

// An insect's brain: the ant's state queue and commands with a life of its
// own. It wanders, fights colony ants and the player on contact, ignores
// food, markers and orders, wears down without ever recovering, and once
// its health is gone it dies and, two seconds later, becomes a carcass
// that ants carry home. Ants fight an insect while this component is
// enabled; the carcass removes it.
class Insect_Brain : public Ant_Brain {
 public:
  Ref<Carrying_Object> carrying_object;  // the carcass it becomes, found at creation
  bool is_prefab = false;                // a template: it neither ticks nor reacts to contact
  bool is_friendly = false;              // ignores every contact and never starts a fight

  // The insect's core, which every state uses. It lives where an ant keeps
  // its own, so the commands that reach for an ant's core work on insects.
  Insect_Core* insect_core() const;

  void on_create() override;
  void tick() override;
  void on_trigger_enter(Collider& col) override;
  void on_collision_enter(const Collision&) override {}
  void update_params() override;
  void update_state(int st) override;
  void Die() override;

 private:
  void run_insect_state();
  void run_walk_around();
  void run_go_to();
  void run_go_to_living_object();
  void run_eat_at_source();
  void run_take_from_source();
  void run_release();
  void run_feed();
  void lay_trail();
  void count_down_caste_change();
  void put_on_mesh_in_the_nest();
  void animate_insect(const char* action);
  Routine became_food();

  bool dead_ = false;
};

}  // namespace fm
