// What a colony ant notices as it touches things (food, enemies, trail
// markers, carcasses, dirt), and how it takes up a carcass to carry.
#include "brood/carrying_object.h"
#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "brood/pheromon.h"
#include "colony/ant_behaviour.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "nest/dirt_block.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "player/player_brain.h"
#include "wildlife/insect_body_part.h"
#include "wildlife/insect_brain.h"

namespace fm {

void Ant_Brain::on_trigger_enter(Collider& col) {
  Object& other = col.object();
  Ant_Behaviour* behaviour = ant_brain.get();
  if (is_looking) {
    if (behaviour && other.get_component<DirtBlock>()) behaviour->see_grub_place(&other);
    return;
  }
  if (auto* source = other.get_component<Food_Source>()) {
    if (behaviour) behaviour->See_food(source);
    return;
  }
  if (auto* insect = other.get_component<Insect_Brain>()) {
    if (behaviour && insect->enabled) behaviour->Detect_enemy(&other);
    return;
  }
  if (auto* carrier = other.get_component<Carrying_Object>()) {
    if (is_busy()) return;
    if (carrier->has_carrier(&object())) return;
    carrying_food_to_nest(&other);
    const glm::vec3 entrance = colony ? colony->nest_entrance_pos : glm::vec3(0.0f);
    carrier->ant_for_carrying_approches(&object(), entrance);
    return;
  }
  if (auto* marker = other.get_component<Pheromon>()) {
    if (behaviour) behaviour->Detect_pheromon(marker);
    return;
  }
  if (other.get_component<Player_Brain>()) return;
  if (auto* part = other.get_component<Insect_Body_Part>()) {
    Object* body = part->insect_main_body.get();
    if (auto* source = body ? body->get_component<Food_Source>() : nullptr) {
      if (behaviour) behaviour->See_food(source);
      return;
    }
  }
  if (other.tag == "obj" && behaviour) {
    auto* grabable = other.get_component<Grabable_Object>();
    if (grabable && !grabable->is_reservated && grabable->type == "dirt") behaviour->see_dirt_piece(&other);
  }
}

void Ant_Brain::on_collision_enter(const Collision&) {}

void Ant_Brain::carrying_food_to_nest(Object* other) {
  carryer = other ? other->get_component<Carrying_Object>() : nullptr;
  if (Carrying_Object* carrier = carryer.get()) {
    // A trail follower that takes up a carcass follows no more trails: it
    // would drop the load at the next marker.
    if (Ant_Behaviour* behaviour = ant_brain.get()) {
      behaviour->look_for_pheromon = false;
      behaviour->followed_source.reset();
    }
    // Prey is a colony event: a nest worker in routine operation would
    // otherwise go to sleep at the idle decision below and never carry.
    caste_vgl = 10;
    stop();
    // Every carrier, the first included, walks to the point it will take and
    // carries from then on; more carriers than points share them.
    const size_t points = carrier->carryier_transform.size();
    if (points > 0) {
      Object* point = carrier->carryier_transform[carrier->carryier_ant.size() % points].get();
      go_to_living_object(point, 1.0f);
      state_list.push_back(st_carry);
      if (AntColony* c = colony.get()) go_to(c->nest_entrance_pos, 10.0f);
    }
  }
  Idle();
}

}  // namespace fm
