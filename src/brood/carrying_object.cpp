#include "brood/carrying_object.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "brood/food_source.h"
#include "colony/animator_object.h"
#include "colony/ant_brain.h"
#include "colony/ant_core.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/terrain/terrain.h"
#include "wildlife/insect_brain.h"

namespace fm {

FM_COMPONENT(Carrying_Object) {
  type.field("food_source_object", &Carrying_Object::food_source_object)
      .field("name", &Carrying_Object::name)
      .field("minimal_carrying_tigger_radius", &Carrying_Object::minimal_carrying_tigger_radius)
      .field("carryier_transform", &Carrying_Object::carryier_transform)
      .field("animator", &Carrying_Object::animator)
      .field("speed", &Carrying_Object::speed)
      .operation("became_food_source", &Carrying_Object::became_food_source);
}

namespace {
bool contains(const std::vector<Ref<Object>>& list, const Object* ant) {
  return std::any_of(list.begin(), list.end(), [ant](const Ref<Object>& entry) { return entry.get() == ant; });
}

// A carrier carries while its brain runs the carrying state or is still on
// its way to it.
bool is_carrying(const Ant_Brain& brain) {
  return brain.state == st_carry ||
         std::find(brain.state_list.begin(), brain.state_list.end(), int(st_carry)) != brain.state_list.end();
}

// How far below the body the ground is looked for, and from how far above
// its origin, so that a body lying on the ground finds it.
constexpr float probe_length = 10.0f;
constexpr float probe_lift = 0.5f;
}  // namespace

void Carrying_Object::on_create() {
  insect_brain = object().get_component<Insect_Brain>();
  nav_agent = object().get_component<NavAgent>();
}

void Carrying_Object::became_food_source() {
  if (auto* sphere = object().get_component<SphereCollider>()) sphere->set_radius(minimal_carrying_tigger_radius);
  if (Insect_Brain* brain = insect_brain.get()) {
    brain->enabled = false;
    destroy(*brain);
  }
  is_carring = true;
  if (NavAgent* agent = nav_agent.get()) agent->radius = 0.1f;
  start_routine(touch_anew());
}

// The ants that fought the insect stand touching it as it dies, and a touch
// is told only when it begins. Once the brain is gone, whatever ant touches
// the body meets it afresh, as a carcass.
Routine Carrying_Object::touch_anew() {
  do {
    co_await next_frame();
  } while (insect_brain);
  auto* sphere = object().get_component<SphereCollider>();
  if (!sphere || !is_carring) co_return;
  const Bounds box = sphere->bounds();
  std::vector<Ant_Brain*> told;
  for (Collider* other : physics(scene()).overlap_box(box.center(), box.extents())) {
    auto* ant = other->object().get_component<Ant_Brain>();
    if (!ant || other->object().get_component<Insect_Brain>()) continue;
    if (std::find(told.begin(), told.end(), ant) != told.end()) continue;
    told.push_back(ant);
    ant->on_trigger_enter(*sphere);
  }
}

bool Carrying_Object::has_carrier(const Object* ant) const { return ant && contains(carryier_ant, ant); }

void Carrying_Object::ant_for_carrying_approches(Object* ant, glm::vec3 position) {
  if (!ant || has_carrier(ant) || contains(joining_, ant)) return;
  joining_.emplace_back(ant);
  start_routine(stick_ant_to_body(ant, position));
}

Routine Carrying_Object::stick_ant_to_body(Object* ant, glm::vec3 position) {
  Ref<Object> carrier(ant);
  co_await wait(4.0f);
  std::erase_if(joining_, [ant](const Ref<Object>& entry) { return !entry || entry.get() == ant; });
  if (!carrier || has_carrier(carrier.get()) || !is_carring) co_return;
  // An ant whose plan to carry was dropped meanwhile (a nest worker's idle
  // decision sends it to sleep; the player gives an order) does not join.
  const Ant_Brain* brain = carrier->get_component<Ant_Brain>();
  if (brain && (brain->carryer.get() != this || !is_carrying(*brain))) co_return;
  carrier->set_parent(&object(), true);
  carryier_ant.push_back(carrier);
  current_destination = position;
  // An agent switched on here joins the mesh only as the agents next move;
  // the per-frame tick asks for the destination until it is taken.
  if (NavAgent* agent = nav_agent.get()) {
    agent->enabled = true;
    agent->set_destination(current_destination);
  }
  event_log(scene()).post("carcass joined", object().name + " by " + carrier->name + ", " +
                                                std::to_string(carryier_ant.size()) + " carrying at " +
                                                place_text(object().position()));
}

void Carrying_Object::tick() {
  if (!is_carring) return;
  if (carryier_ant.empty()) {
    if (Animator_Object* a = animator.get()) a->animate_string = "die";
    return;
  }
  speed = static_cast<float>(carryier_ant.size()) * speed_per_carrier;
  if (glm::distance(current_destination, object().position()) <= conversion_distance) {
    become_food_source_at_destination();
    return;
  }
  carry_towards_destination();
  glm::vec3 ground_point{0.0f};
  probe_ground(ground_point);
  place_carriers(ground_point);
  let_go_of_idle_carriers();
}

void Carrying_Object::become_food_source_at_destination() {
  event_log(scene()).post("carcass delivered", object().name + " at " + place_text(object().position()));
  auto& source = object().add_component<Food_Source>();
  source.food_piece = food_source_object;
  source.name = name;
  for (const Ref<Object>& carrier : carryier_ant) {
    if (carrier) carrier->set_parent(nullptr, true);
  }
  carryier_ant.clear();
  if (NavAgent* agent = nav_agent.get()) agent->enabled = false;
  is_carring = false;
  object().tag = "food_source";
  event_log(scene()).post("carcass became food", object().name);
  destroy(*this);
}

// --- moving -----------------------------------------------------------------------

// Ants and their loads keep to one rule: on the mesh where the body or its
// destination lies in the nest region, straight over the terrain where both
// are out on the surface or the mesh is out of reach.
void Carrying_Object::carry_towards_destination() {
  NavAgent* agent = nav_agent.get();
  if (agent && travels_on_mesh(*agent)) return;
  step_straight();
}

bool Carrying_Object::travels_on_mesh(NavAgent& agent) {
  const bool on_surface =
      object().position().z > AntCore::nest_region_z && current_destination.z > AntCore::nest_region_z;
  if (on_surface) {
    agent.enabled = false;
    return false;
  }
  agent.enabled = true;
  if (!agent.is_on_mesh() && !agent.warp(object().position())) return false;
  agent.speed = speed;
  agent.set_stopped(false);
  if (!agent.has_destination() || agent.destination() != current_destination) {
    if (!agent.set_destination(current_destination)) return false;
  }
  return true;
}

void Carrying_Object::step_straight() {
  glm::vec3 position = object().position();
  glm::vec3 way = current_destination - position;
  way.y = 0.0f;
  const float length = glm::length(way);
  if (length < 1e-4f) return;
  position += way / length * std::min(speed * scene().clock().delta_time(), length);
  if (position.z > AntCore::nest_region_z) {
    if (Terrain* terrain = ground_terrain()) position.y = terrain->height_at(position);
  }
  object().set_position(position);
}

glm::vec3 Carrying_Object::steering_point() const {
  const NavAgent* agent = nav_agent.get();
  if (agent && agent->enabled && agent->is_on_mesh()) return agent->steering_target();
  return current_destination;
}

Terrain* Carrying_Object::ground_terrain() {
  if (!terrain_) terrain_ = scene().find_component<Terrain>();
  return terrain_.get();
}

// --- the carriers -------------------------------------------------------------------

void Carrying_Object::probe_ground(glm::vec3& ground_point) {
  const glm::vec3 down = -object().up();
  const auto hit =
      physics(scene()).raycast(object().position() - down * probe_lift, down, probe_length + probe_lift, 0xffffffffu);
  if (!hit) {
    is_in_nest = false;
    return;
  }
  ground_point = hit->point;
  if (hit->collider && hit->collider->object().tag == "environment") is_in_nest = true;
}

void Carrying_Object::place_carriers(glm::vec3 ground_point) {
  if (carryier_transform.empty()) return;
  size_t slot = 0;
  for (const Ref<Object>& entry : carryier_ant) {
    Object* carrier = entry.get();
    if (!carrier) continue;
    Object* point = carryier_transform[slot].get();
    auto* brain = carrier->get_component<Ant_Brain>();
    const Object* jaws = brain ? brain->mandidel_transform.get() : nullptr;
    const glm::vec3 jaw_offset = jaws ? jaws->position() - carrier->position() : glm::vec3(0.0f);
    const glm::vec3 target = (point ? point->position() : object().position()) - jaw_offset;
    float height = ground_point.y;
    if (!is_in_nest) height = brain && brain->terrain ? brain->terrain->height_at(target) : target.y;
    carrier->set_position({target.x, height, target.z});
    slot = (slot + 1) % carryier_transform.size();
  }
}

// A carrier that was given something else to do (the player's orders) is
// no longer glued to the body. Destroyed carriers stay listed and still
// count towards the speed.
void Carrying_Object::let_go_of_idle_carriers() {
  std::erase_if(carryier_ant, [](const Ref<Object>& entry) {
    Object* carrier = entry.get();
    const Ant_Brain* brain = carrier ? carrier->get_component<Ant_Brain>() : nullptr;
    if (!brain || is_carrying(*brain)) return false;
    carrier->set_parent(nullptr, true);
    return true;
  });
}

}  // namespace fm
