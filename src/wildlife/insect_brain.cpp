#include "wildlife/insect_brain.h"

#include "brood/carrying_object.h"
#include "brood/food_source.h"
#include "brood/larva_brain.h"
#include "colony/animator_object.h"
#include "colony/world_points.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "player/player_brain.h"
#include "wildlife/insect_behaviour.h"
#include "wildlife/insect_body_part.h"
#include "wildlife/insect_core.h"

namespace fm {

namespace {
bool has_body_part_of(const Object& part, const Object& body) {
  if (auto* found = part.get_component<Insect_Body_Part>(); found && found->insect_main_body.get() == &body)
    return true;
  for (const Object* child : part.children()) {
    if (has_body_part_of(*child, body)) return true;
  }
  return false;
}

// Ants carry a dead insect by its carry points and cut food from it through
// its body parts: an insect without them would lie where it died.
std::string fault_of(const Insect_Brain& insect) {
  const Object& body = insect.object();
  const auto* carcass = body.get_component<Carrying_Object>();
  if (!carcass) return "an insect needs a Carrying_Object for its carcass";
  if (carcass->carryier_transform.empty()) return "an insect's Carrying_Object needs at least one carry point";
  for (const Ref<Object>& point : carcass->carryier_transform) {
    if (!point) return "an insect's carry point refers to nothing";
  }
  if (!has_body_part_of(body, body))
    return "an insect needs at least one Insect_Body_Part whose insect_main_body is it";
  return "";
}
}  // namespace

FM_COMPONENT(Insect_Brain) {
  type.inherit<Ant_Brain>()
      .field("is_prefab", &Insect_Brain::is_prefab)
      .field("is_friendly", &Insect_Brain::is_friendly)
      .check(fault_of);
}

namespace {
constexpr int snap_attempts = 3;
constexpr float trail_interval = 5.0f;  // seconds between an insect's trail markers
}  // namespace

// The cast holds because on_create puts an Insect_Core into ant_core. Before that there is none,
// so update_state tests the result, while the state handlers count on creation being over.
Insect_Core* Insect_Brain::insect_core() const { return static_cast<Insect_Core*>(ant_core.get()); }

void Insect_Brain::animate_insect(const char* action) {
  if (Animator_Object* a = animator.get()) a->animate_string = action;
}

// --- creation -----------------------------------------------------------------

void Insect_Brain::on_create() {
  find_world();
  nav_agent = object().get_component<NavAgent>();
  collider = object().get_component<CapsuleCollider>();
  carrying_object = object().get_component<Carrying_Object>();
  if (!animator) animator = object().get_component<Animator_Object>();
  // The core is handed the agent and the animator, so both must have been looked up by now.
  ant_core.emplace<Insect_Core>(nav_agent, animator, terrain, object(), colony, render_obj.get());
  ant_brain = object().get_component<Insect_Behaviour>();
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->init_ant_brain(this);
  cast_change_timer = scene().random().range(300.0f, 350.0f);
  // Needs nav_agent, and does nothing for an insect without one.
  put_on_mesh_in_the_nest();
  reset_timer();
  update_params_timer = update_params_time;
}

// Insects out on the surface walk straight and never need the mesh, which
// only covers the nest and the ground round its mouth; one in the nest is
// put on it, and one that cannot be keeps going off it.
void Insect_Brain::put_on_mesh_in_the_nest() {
  NavAgent* agent = nav_agent.get();
  if (!agent) return;
  if (object().position().z > AntCore::nest_region_z) {
    agent->enabled = false;
    return;
  }
  // An agent already on the mesh is left as it is. Otherwise it is enabled and warped to where the
  // insect stands, three times at most, and creation goes on even if the last try fails.
  for (int attempt = 0; attempt < snap_attempts && !agent->is_on_mesh(); ++attempt) {
    agent->enabled = true;
    agent->warp(object().position());
  }
}

// --- the frame ------------------------------------------------------------------

void Insect_Brain::tick() {
  if (is_prefab) return;
  // After Die this branch is all that is left of the frame: no state runs, so nothing here
  // replaces the death animation, and the needs no longer fall. The carcass routine runs apart
  // from it.
  if (!is_updating) {
    animate_insect("die");
    return;
  }
  run_insect_state();
  lay_trail();
  count_down_caste_change();
  // Comes last because it may find the insect dead: no later step of this frame can then start
  // another animation.
  update_params();
}

void Insect_Brain::run_insect_state() {
  Insect_Core& core = *insect_core();
  const float dt = frame_time();
  switch (state) {
    case st_stop:
      core.perfom_stop();
      next();
      break;
    case st_wait:
      timer -= dt;
      if (timer > 0.0f) break;
      core.perfom_stop();
      next();
      break;
    case st_walk_around:
      run_walk_around();
      break;
    case st_go_to:
      run_go_to();
      break;
    case st_go_to_living_object:
      run_go_to_living_object();
      break;
    case st_eat_at_source:
      run_eat_at_source();
      break;
    case st_attack_enemy:
      core.perform_attack(current_enemy.get());
      if (core.enemy_is_defeted) next();
      break;
    case st_take_from_source:
      run_take_from_source();
      break;
    case st_release:
      run_release();
      break;
    case st_go_to_nest:
      core.navigate_to_postion(nest_point, 16.0f);
      if (core.is_at_destiantion) next();
      break;
    case st_look_at:
      look_at_time -= dt;
      if (look_at_time > 0.0f) break;
      core.perfom_stop();
      next();
      break;
    case st_pheromone_on:
      is_pheromon_set = true;
      next();
      break;
    case st_pheromone_off:
      is_pheromon_set = false;
      next();
      break;
    case st_feed:
      run_feed();
      break;
    default:
      break;  // states an insect has no use for
  }
}

// A forager roams until the core reports the walk done, while a nest worker heads for a chamber.
// With another caste the insect neither moves nor leaves this state by itself.
void Insect_Brain::run_walk_around() {
  Insect_Core& core = *insect_core();
  if (caste == caste_forager) {
    core.perfom_walk();
    if (core.walked) next();
  } else if (caste == caste_nest_worker) {
    core.navigate_to_postion(current_destination, 4.0f);
    if (!core.is_at_destiantion) return;
    // The next chamber is chosen on arrival, so the following walk has its goal ready from its
    // first frame.
    current_destination = pick_nest_chamber(0.0f);
    next();
  }
}

void Insect_Brain::run_go_to() {
  // With no destination left the state must end here, or front() would read from an empty list.
  if (destiantion_list.empty()) {
    next();
    return;
  }
  Insect_Core& core = *insect_core();
  core.navigate_to_postion(destiantion_list.front(), 10.0f);
  if (!core.is_at_destiantion) return;
  destiantion_list.erase(destiantion_list.begin());
  // The two lists are shortened together so that their fronts keep belonging to the same trip; the
  // distance list may already be empty.
  if (!navigate_dist_list.empty()) navigate_dist_list.erase(navigate_dist_list.begin());
  next();
}

void Insect_Brain::run_go_to_living_object() {
  Object* target = current_destiantion_object.get();
  if (!target) {
    next();
    return;
  }
  Insect_Core& core = *insect_core();
  core.navigate_to_postion(target->position(), 16.0f);
  // The target's position is read again each frame, so a moving one is pursued. With follow_loop
  // set, arriving does not end the state, but the target's disappearance does.
  if (core.is_at_destiantion && !follow_loop) next();
}

void Insect_Brain::run_eat_at_source() {
  Insect_Core& core = *insect_core();
  timer -= frame_time();
  core.perfom_eat();
  if (timer > 0.0f) return;
  core.perfom_stop();
  timer = 0.7f;
  state = st_take_from_source;  // hands over without touching the queue
}

void Insect_Brain::run_take_from_source() {
  Insect_Core& core = *insect_core();
  core.perfom_grab();
  Object* source_object = current_food_source.get();
  // The source may be gone by now or be no food source; then nothing is picked up and the insect
  // moves on. A source without a piece template still loses its piece.
  if (auto* source = source_object ? source_object->get_component<Food_Source>() : nullptr) {
    source->eat_piece();
    if (Object* piece_template = source->food_piece.get()) {
      Object& piece = scene().instantiate(*piece_template);
      current_object_in_mandibula = piece;
      core.take_object(&piece, mandidel_transform.get());
    }
  }
  next();
}

void Insect_Brain::run_release() {
  Insect_Core& core = *insect_core();
  core.perfom_grab();
  release_timer -= frame_time();
  // The grabbing animation plays until the timer runs out, and the load is let go on that same
  // frame.
  if (release_timer > 0.0f) return;
  core.release_object(current_object_in_mandibula.get());
  next();
}

void Insect_Brain::run_feed() {
  // A larva that has gone is skipped. One that is there gains 1.0 food and stops waiting, so that
  // it can be served again.
  if (Object* larva = current_feed_target.get()) {
    if (auto* brain = larva->get_component<Larva_Brain>()) {
      brain->food += 1.0f;
      brain->is_waiting_for_ant = false;
    }
  }
  next();
}

void Insect_Brain::lay_trail() {
  if (!is_pheromon_set) return;
  // The timer runs down only while marking is on, so switching it off pauses the interval instead
  // of restarting it.
  pheromon_timer -= frame_time();
  if (pheromon_timer > 0.0f) return;
  insect_core()->set_pheromon(pheromon.get(), object().position(), current_destiantion_object.get(), 60.0f);
  pheromon_timer = trail_interval;
}

void Insect_Brain::count_down_caste_change() {
  cast_change_timer -= frame_time();
  if (cast_change_timer > 0.0f) return;
  decide_to_change_cast();
  cast_change_timer = static_cast<float>(scene().random().range(300, 350));
}

// --- needs, death ---------------------------------------------------------------

// An insect wears down and never recovers; only damage kills it, found at
// the next update.
void Insect_Brain::update_params() {
  // Needs fall in steps, not each frame, and the timer restarts from the full interval, without
  // carrying over the overshoot.
  update_params_timer -= frame_time();
  if (update_params_timer > 0.0f) return;
  enegy_level -= enegy_loss_per_intervall;
  water_level -= 0.1f;
  power_level -= power_loss_per_intervall;
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->check_health_params();
  update_params_timer = update_params_time;
}

void Insect_Brain::update_state(int) {
  if (!state_list.empty()) {
    state = state_list.front();
    state_list.erase(state_list.begin());
  } else {
    Idle();
    // Idle may have queued nothing; waiting then stands in, so that there is always a state to
    // run.
    state = state_list.empty() ? st_wait : state_list.front();
  }
  // Clears the last arrival, or the next journey could count as finished before it began. A fight
  // leaves the flag set too, once the enemy is within reach.
  if (Insect_Core* core = insect_core()) {
    core->is_at_destiantion = false;
    core->state_naviagte = 0;
  }
}

void Insect_Brain::Die() {
  // Die can be called again by whoever finds the health gone; without this guard the death would
  // be logged twice and a second carcass routine started.
  if (dead_) return;
  dead_ = true;
  animate_insect("die");
  is_updating = false;
  // An insect on the surface has its agent disabled, so the stop is asked for only on the mesh.
  if (NavAgent* agent = nav_agent.get(); agent && agent->is_on_mesh()) agent->set_stopped(true);
  event_log(scene()).post("insect killed", object().name + " at " + place_text(object().position()));
  start_routine(became_food());
}

Routine Insect_Brain::became_food() {
  co_await fm::wait(2.0f);
  // The reference is resolved after the wait, because the component may have gone in those two
  // seconds.
  if (Carrying_Object* carcass = carrying_object.get()) carcass->became_food_source();
}

// --- perception -------------------------------------------------------------------

void Insect_Brain::on_trigger_enter(Collider& col) {
  // A dead insect lies still until it is a carcass.
  if (is_prefab || is_friendly || dead_) return;
  Object& other = col.object();
  Ant_Behaviour* behaviour = ant_brain.get();
  // Food is tested first, so an object that is a food source is never fought, whatever else it
  // carries.
  if (auto* source = other.get_component<Food_Source>()) {
    if (behaviour) behaviour->See_food(source);
    return;
  }
  // An insect's brain is an ant's brain too; without the second test insects would fight one
  // another.
  const bool colony_ant = other.get_component<Ant_Brain>() && !other.get_component<Insect_Brain>();
  if ((colony_ant || other.get_component<Player_Brain>()) && behaviour) behaviour->Detect_enemy(&other);
}

}  // namespace fm
