#include "nest/build_initiator.h"

#include <glm/gtc/quaternion.hpp>

#include "gameflow/data_manager.h"
#include "nest/build_panel.h"
#include "nest/chamber.h"
#include "nest/nest_info.h"
#include "platform/content/handler.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_link.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace fm {

FM_COMPONENT(Build_Initiator) {
  type.field("stick_point", &Build_Initiator::stick_point)
      .field("player", &Build_Initiator::player)
      .field("build_timer", &Build_Initiator::build_timer);
}

namespace {

// The game's sandbox flag; any value but 0 is a sandbox game.
bool sandbox_game(Scene& scene) {
  Object* saver = scene.find("Saver", true);
  auto* data = saver ? saver->get_component<Data_Manager>() : nullptr;
  return data && data->is_sandbox_mode != 0;
}

}  // namespace

void Build_Initiator::on_create() { start_routine(connection_check()); }

Routine Build_Initiator::connection_check() {
  co_await wait(3.0f);
  const Object& stick = stick_point ? *stick_point : object();
  const glm::vec3 forward = object().forward();
  const glm::vec3 from = stick.position() + forward * 3.0f;
  const auto hit = physics(scene()).raycast(from, glm::normalize(forward * 0.5f - object().up()), 30.0f);
  // The space ahead is nest already: nothing can be built here.
  if (hit && hit->collider && hit->collider->object().tag == "environment") destroy(object());
}

void Build_Initiator::show_build_panel(Build_Panel& build_panel) {
  build_panel.current_dock = Ref<Object>(&object());
  build_panel.configure_buttons();
}

void Build_Initiator::start_build(Object* cave_template, Nest_Info* nest, float check_scale_modifier) {
  if (!cave_template) {
    log_warning("Build_Initiator on '", object().path(), "': no cave type to build");
    return;
  }
  // The player's ant digs for as long as the marker waits; called by name,
  // as the nest knows the player's ant only as an object.
  if (player)
    Handler{player, "Player_Brain", "build", {}}.invoke();
  else
    build_timer = 0.1f;
  start_routine(build(Ref<Object>(cave_template), Ref<Nest_Info>(nest), check_scale_modifier));
}

Object* Build_Initiator::Find_Dock_one(const Object& cave) {
  for (Object* child : cave.children()) {
    if (child->name == "Dock_in") return child;
  }
  return nullptr;
}

// What keeps a template from being built, or "" when nothing does.
std::string Build_Initiator::template_fault(const Object& cave_template) {
  if (!Find_Dock_one(cave_template)) return "has no \"Dock_in\"";
  for (const Object* child : cave_template.children()) {
    if (child->tag == "pos_point") return "";
  }
  return "has no walk points (children tagged \"pos_point\")";
}

Object* Build_Initiator::set_cave(const Object& cave_template) {
  if (const std::string fault = template_fault(cave_template); !fault.empty()) {
    log_error("cave template '", cave_template.name, "' ", fault, " and cannot be built");
    return nullptr;
  }
  Object& cave = scene().instantiate(cave_template);
  cave.set_rotation(object().rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  const Object& stick = stick_point ? *stick_point : object();
  cave.set_position(cave.position() + (stick.position() - Find_Dock_one(cave)->position()));
  return &cave;
}

bool Build_Initiator::check_collison(const Object& cave_template, uint32_t mask, float check_scale_modifier) {
  Object* trial = set_cave(cave_template);
  if (!trial) return true;  // a cave that cannot be placed never fits
  const glm::vec3 centre = trial->position();
  const glm::vec3 half = trial->local_scale() * check_scale_modifier;
  scene().discard(*trial);
  bool hit = false;
  for (Collider* collider : physics(scene()).overlap_box(centre, half, glm::quat(1, 0, 0, 0), mask)) {
    // The marker's own cave is where the new one attaches, not in its way.
    if (collider->object().is_same_or_descendant_of(object().root())) continue;
    log_info("Hit : ", collider->object().name);
    hit = true;
  }
  return hit;
}

Routine Build_Initiator::build(Ref<Object> cave_template, Ref<Nest_Info> nest, float check_scale_modifier) {
  co_await wait(build_timer);
  const Object* source = cave_template.get();
  if (!source) {
    log_warning("Build_Initiator on '", object().path(), "': the cave type went away before it was built");
    co_return;
  }
  // What the panel showed may be old: the nest may have grown meanwhile.
  if (Build_Panel* panel = scene().find_component<Build_Panel>(true);
      panel && check_collison(*source, panel->m_LayerMask, check_scale_modifier)) {
    log_warning("cave '", source->name, "' does not fit at '", object().path(), "' and is not built");
    co_return;
  }
  Object* cave = set_cave(*source);
  if (!cave) co_return;
  auto* chamber = cave->get_component<Chamber>();
  if (chamber) {
    chamber->is_prefab = false;
    if (sandbox_game(scene())) {
      chamber->initiate(true);
      chamber->await_first_ant();
    } else {
      chamber->is_active = false;  // closed until a wall is dug through
    }
  }
  if (auto* link = cave->get_component<NavigationLink>()) link->rebuild();
  if (Nest_Info* registry = nest.get()) registry->chmaber_list.emplace_back(cave);
  event_log(scene()).post("cave built", cave->name);
  // The earth that closed this end goes with the marker.
  if (Object* dock = object().parent()) {
    if (Object* cap = dock->find_child("Cap")) destroy(*cap);
  }
  if (Object* owner = object().parent() ? object().parent()->parent() : nullptr) {
    if (auto* link = owner->get_component<NavigationLink>()) link->rebuild();
  }
  destroy(object());
}

}  // namespace fm
