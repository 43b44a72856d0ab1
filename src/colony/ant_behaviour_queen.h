#pragma once
#include "colony/ant_behaviour.h"

namespace fm {

// How a queen decides: she lays whenever her needs are updated and she is
// free with energy left, sleeps when idle, ignores food and markers, and
// answers an enemy by fighting it, feeding on it and going home.
class Ant_Behaviour_Queen : public Ant_Behaviour {
 public:
  void Idle() override;
  void walk_around_in_nest() override;
  void decide_to_change_caste() override {}
  void See_food(Food_Source*) override {}
  void See_other_Ant(Object* other) override { Ant_Behaviour::See_other_Ant(other); }
  void Detect_pheromon(Pheromon*) override {}
  void Detect_enemy(Object* insect) override;
  void recive_order(const std::string&) override {}
  void lay_egg() override;
  void check_health_params() override;

 private:
  // A fed queen calls workers from anywhere in the nest.
  static constexpr float queen_call_distance = 200.0f;
  void ask_for_food();
};

}  // namespace fm
