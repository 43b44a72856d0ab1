#pragma once

namespace fm {

// The state codes of an ant's queue; insects use the same ones. 6 and 14
// are never queued.
enum Ant_State : int {
  st_stop = -1,
  st_wait = 0,
  st_walk_around = 1,
  st_go_to = 2,
  st_go_to_living_object = 3,
  st_eat_at_source = 4,
  st_attack_enemy = 5,
  st_take_from_source = 7,
  st_release = 8,
  st_go_to_nest = 9,
  st_look_at = 10,
  st_pheromone_on = 11,
  st_pheromone_off = 12,
  st_feed = 13,
  st_patrol = 15,
  st_carry = 16,
  st_charge = 17,
  st_sleep = 18,
  st_turn_to = 19,
  st_feed_other_ant = 20,
  st_grub = 21,
  st_lay_egg = 22,
  st_take_object = 23,
};

// Caste codes stored in Ant_Brain::caste.
enum Ant_Caste : int { caste_forager = 0, caste_nest_worker = 1 };

}  // namespace fm
