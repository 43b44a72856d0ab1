// The commands of a colony ant's brain. Most set the fields a state reads
// and queue its code; the state routines in ant_brain.cpp carry them out.
#include "brood/food_source.h"
#include "colony/ant_behaviour.h"
#include "colony/ant_brain.h"
#include "colony/ant_core.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "player/info.h"

namespace fm {

// --- commands: each queues one state -----------------------------------------------------

void Ant_Brain::wait(float wait_time) {
  timer = wait_time;
  state_list.push_back(st_wait);
}

void Ant_Brain::walk_around() { state_list.push_back(st_walk_around); }

void Ant_Brain::go_to(glm::vec3 destiantion_object, float dist) {
  destiantion_list.push_back(destiantion_object);
  navigate_dist_list.push_back(dist);
  state_list.push_back(st_go_to);
}

void Ant_Brain::go_to_nest_chamber(int) {
  if (Object* found = scene().find("player")) current_destination = found->position();
  state_list.push_back(st_go_to);
}

void Ant_Brain::go_to_living_object(Object* obj, float d) { go_to_living_object(obj, d, glm::vec3(0.0f)); }

void Ant_Brain::go_to_living_object(Object* obj, float d, glm::vec3 offset) {
  base_offset = offset;
  current_destiantion_object = obj;
  minimal_distance_to_living_object = d;
  state_list.push_back(st_go_to_living_object);
}

void Ant_Brain::eat_take_food(Food_Source* food_souce) {
  current_food_source = food_souce ? &food_souce->object() : nullptr;
  eat_timer = eat_time;
  state_list.push_back(st_eat_at_source);
}

void Ant_Brain::attack_enemy(Object* enemy) {
  current_enemy = enemy;
  state_list.push_back(st_attack_enemy);
}

void Ant_Brain::grab_object(Object* obj) {
  current_destiantion_object = obj;
  grab_object_timer = grab_object_time;
  state_list.push_back(st_take_from_source);
}

void Ant_Brain::release_mandibuale() {
  release_timer = release_time;
  state_list.push_back(st_release);
}

void Ant_Brain::go_to_nest() { state_list.push_back(st_go_to_nest); }

void Ant_Brain::Look_at_point(glm::vec3, float dt) {
  look_at_time = dt;
  state_list.push_back(st_look_at);
}

void Ant_Brain::start_pheromon_creater(float phero_timer) {
  pheromon_timer = phero_timer;
  state_list.push_back(st_pheromone_on);
}

void Ant_Brain::stop_pheromon_creater() { state_list.push_back(st_pheromone_off); }

void Ant_Brain::feed(Object* obj) {
  current_feed_target = obj;
  state_list.push_back(st_feed);
}

void Ant_Brain::partrol(float range) {
  current_center_pos = object().position();
  current_range = range;
  current_destination = pick_dest_in_area(range, object().position());
  state_list.push_back(st_patrol);
}

void Ant_Brain::charge(float value, bool engy) {
  charge_enegy_level_too = engy;
  amount = value;
  state_list.push_back(st_charge);
}

void Ant_Brain::Sleep(float duration) {
  sleep_timer = duration;
  state_list.push_back(st_sleep);
}

void Ant_Brain::turn_to(Object* other, float duration) {
  look_at_object = other;
  sleep_timer = duration;
  state_list.push_back(st_turn_to);
}

void Ant_Brain::feed_other_ant(Object* destiantion_object, float d, glm::vec3 offset, float duartion) {
  base_offset = offset;
  current_destiantion_object = destiantion_object;
  minimal_distance_to_living_object = d;
  sleep_timer = duartion;
  state_list.push_back(st_feed_other_ant);
}

void Ant_Brain::grub(Object* grub_block, float duration) {
  sleep_timer = duration;
  grub_object = grub_block;
  state_list.push_back(st_grub);
}

void Ant_Brain::lay_egg(float dt, float size) {
  // Only layers look for the ticker, and only when they lay.
  if (!msg_system && object().scene()) msg_system = scene().find_component<Info>();
  if (Info* info = msg_system.get()) info->Add_new_Message(2);
  egg_timer = dt;
  egg_size = size;
  state_list.push_back(st_lay_egg);
}

void Ant_Brain::get_grabbale_object(Object* obj) {
  current_object_in_mandibula = obj;
  grab_object_timer = grab_object_time;
  state_list.push_back(st_take_object);
}

// --- commands that empty the queue first (the player's) ----------------------------------

void Ant_Brain::interrupt_turn_to(Object* other, float duration) {
  reset_brain();
  stop();
  caste_vgl = 10;
  look_at_object = other;
  sleep_timer = duration;
  state_list.insert(state_list.begin(), st_turn_to);
}

void Ant_Brain::interuppt_and_go_to(Object* place) {
  caste_vgl = 10;
  naviagte_distance = 0.4f;
  stop();
  if (place) go_to(place->position(), 0.4f);
}

// --- commands that act at once or forward to the decision layer ---------------------------

void Ant_Brain::set_pheromon_to_enemy(Object* obj) {
  if (AntCore* core = ant_core.get()) core->set_pheromon_to_enemy(pheromon2.get(), obj, 60.0f);
}

void Ant_Brain::is_called_to_follow_player(Object* player_object) {
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->follow_player(player_object);
}

void Ant_Brain::is_called_to_feed_player(Object* player_object) {
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->feed_player(player_object);
}

void Ant_Brain::go_for_digging(Object* obj, Object* pos) {
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->is_called_for_digging(obj, pos);
}

void Ant_Brain::call_to_feed(Object* obj) {
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->call_to_feed(obj);
}

void Ant_Brain::call_for_partrol(float range) {
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->Recive_Order_to_Partrol(range);
}

void Ant_Brain::unfollow(Object*) { follow_loop = false; }

}  // namespace fm
