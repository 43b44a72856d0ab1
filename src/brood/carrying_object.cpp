#include "brood/carrying_object.h"

#include <glm/geometric.hpp>

#include "brood/food_source.h"
#include "colony/animator_object.h"
#include "colony/ant_brain.h"
#include "platform/navigation/nav_agent.h"
#include "platform/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"
#include "platform/terrain/terrain.h"
#include "platform/type_builder.h"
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
}

Routine Carrying_Object::stick_ant_to_body(Object* ant, glm::vec3 position) {
  Ref<Object> carrier(ant);
  co_await wait(4.0f);
  if (!carrier) co_return;
  carrier->set_parent(&object(), true);
  carryier_ant.push_back(carrier);
  current_destination = position;
  if (NavAgent* agent = nav_agent.get()) {
    agent->enabled = true;
    agent->set_destination(current_destination);
  }
}

void Carrying_Object::ant_for_carrying_approches(Object* ant, glm::vec3 position) {
  start_routine(stick_ant_to_body(ant, position));
}

void Carrying_Object::tick() {
  if (!is_carring) return;
  if (carryier_ant.empty()) {
    if (Animator_Object* a = animator.get()) a->animate_string = "die";
    return;
  }
  speed = static_cast<float>(carryier_ant.size()) * 0.2f;
  if (NavAgent* agent = nav_agent.get()) {
    agent->speed = speed;
    agent->set_stopped(false);
  }
  if (glm::distance(current_destination, object().position()) <= 5.0f) {
    become_food_source_at_destination();
    return;
  }
  glm::vec3 ground_point{0.0f};
  probe_ground(ground_point);
  place_carriers(ground_point);
}

void Carrying_Object::become_food_source_at_destination() {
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
  destroy(*this);
}

void Carrying_Object::probe_ground(glm::vec3& ground_point) {
  const auto hit = physics(scene()).raycast(object().position(), -object().up(), 10.0f, 0xffffffffu);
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

}  // namespace fm
