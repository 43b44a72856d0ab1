#pragma once
#include "colony/ant_behaviour.h"

namespace fm {

// How an insect decides: it wanders, and it turns on whatever colony ant or
// player touches it. Food, markers, orders and calls leave it cold.
class Insect_Behaviour : public Ant_Behaviour {
 public:
  void Idle() override;
  void walk_around_in_nest() override;
  void decide_to_change_caste() override {}
  void See_food(Food_Source*) override {}
  void See_other_Ant(Object*) override {}
  void Detect_pheromon(Pheromon*) override {}
  // Fights `other` unless already busy with an ant; the player's ant is
  // always worth turning on.
  void Detect_enemy(Object* other) override;
  void recive_order(const std::string&) override {}
  void call_to_feed(Object*) override {}
  void feed_player(Object*) override {}
  void follow_player(Object*) override {}
  void check_health_params() override;
};

}  // namespace fm
