#pragma once
#include "colony/ant_core.h"

namespace fm {

// An insect's locomotion and actions: the ant's, with its own way of
// fighting. An insect closes in on its enemy and, once within its reach,
// drains the enemy's health for as long as the fight lasts.
class Insect_Core : public AntCore {
 public:
  using AntCore::AntCore;

  // Health an insect in reach takes from its enemy, per second.
  static constexpr float drain_per_second = 0.1f;
  // Seconds between the stings heard while it drains.
  static constexpr float sting_interval = 1.2f;

  void perform_attack(Object* enemy) override;

 private:
  void drain(Object& enemy);
  void close_in(Object& enemy);
  bool both_on_surface(const Object& enemy) const;
  void sting_now_and_then();

  float until_sting_ = 0.0f;  // seconds; the first sting comes as the insect reaches its enemy
};

}  // namespace fm
