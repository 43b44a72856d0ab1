#include "colony/ant_brain.h"

#include "brood/carrying_object.h"
#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "brood/larva_brain.h"
#include "colony/animator_object.h"
#include "colony/ant_behaviour.h"
#include "colony/ant_colony.h"
#include "colony/ant_core.h"
#include "colony/world_points.h"
#include "nest/dirt_block.h"
#include "platform/audio/play_sound.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/terrain/terrain.h"
#include "player/info.h"

namespace fm {

namespace {
// Re-enabling an agent puts it on the nearest mesh point; an ant that is
// still off the mesh after this many tries keeps working off it.
constexpr int snap_attempts = 3;
// How high over the ant's feet a piece it puts down is let go.
constexpr float put_down_height = 0.8f;
}  // namespace

FM_COMPONENT(Ant_Brain) {
  type.field("nav_agent", &Ant_Brain::nav_agent)
      .field("animator", &Ant_Brain::animator)
      .field("health_level", &Ant_Brain::health_level, in_range(0, 1))
      .field("enegy_level", &Ant_Brain::enegy_level, in_range(0, 1))
      .field("water_level", &Ant_Brain::water_level, in_range(0, 1))
      .field("power_level", &Ant_Brain::power_level, in_range(0, 1))
      .field("update_params_time", &Ant_Brain::update_params_time, in_range(0, 1e6))
      .field("min_attack_dist", &Ant_Brain::min_attack_dist, in_range(0, 1e4))
      .field("charge_time", &Ant_Brain::charge_time, in_range(0, 1e6))
      .field("eat_time", &Ant_Brain::eat_time, in_range(0, 1e6))
      .field("pheromon_time", &Ant_Brain::pheromon_time, in_range(0, 1e6))
      .field("sleep_time", &Ant_Brain::sleep_time, in_range(0, 1e6))
      .field("idle_time", &Ant_Brain::idle_time, in_range(0, 1e6))
      .field("cast_change_time", &Ant_Brain::cast_change_time, in_range(0, 1e6))
      .field("release_time", &Ant_Brain::release_time, in_range(0, 1e6))
      .field("grab_object_time", &Ant_Brain::grab_object_time, in_range(0, 1e6))
      .field("enegy_loss_per_intervall", &Ant_Brain::enegy_loss_per_intervall, in_range(0, 1))
      .field("power_loss_per_intervall", &Ant_Brain::power_loss_per_intervall, in_range(0, 1))
      .field("terrain", &Ant_Brain::terrain)
      .field("colony", &Ant_Brain::colony)
      .field("pheromon", &Ant_Brain::pheromon)
      .field("pheromon2", &Ant_Brain::pheromon2)
      .field("egg", &Ant_Brain::egg)
      .field("mandidel_transform", &Ant_Brain::mandidel_transform)
      .field("abdomen", &Ant_Brain::abdomen)
      .field("render_obj", &Ant_Brain::render_obj)
      .field("player", &Ant_Brain::player)
      .field("state", &Ant_Brain::state, in_range(-1, 23))
      .field("caste", &Ant_Brain::caste, in_range(0, 1))
      .field("state_list", &Ant_Brain::state_list, in_range(-1, 23))
      .field("timer", &Ant_Brain::timer, in_range(0, 1e6))
      .field("minimal_distance_to_living_object", &Ant_Brain::minimal_distance_to_living_object, in_range(0, 1e4))
      .field("is_updating", &Ant_Brain::is_updating)
      .field("naviagte_distance", &Ant_Brain::naviagte_distance, in_range(0, 1e4))
      .field("caste_vgl", &Ant_Brain::caste_vgl, in_range(1, 10))
      .field("msg_system", &Ant_Brain::msg_system)
      .field("look_at_time", &Ant_Brain::look_at_time, in_range(0, 1e6))
      .operation("stop", &Ant_Brain::stop)
      .operation("reset_brain", &Ant_Brain::reset_brain)
      .operation("walk_around", &Ant_Brain::walk_around)
      .operation("go_to_nest", &Ant_Brain::go_to_nest);
}

Ant_Brain::Ant_Brain() = default;
Ant_Brain::~Ant_Brain() = default;
Ant_Brain::Ant_Brain(const Ant_Brain& other) = default;

float Ant_Brain::frame_time() const { return scene().clock().delta_time(); }

void Ant_Brain::animate(const char* action) {
  if (Animator_Object* a = animator.get()) a->animate_string = action;
}

void Ant_Brain::face_own_forward() { ant_core->update_roation(object().forward()); }

// --- creation -----------------------------------------------------------------

void Ant_Brain::find_world() {
  // Copies of stored templates cannot carry references to scene objects;
  // the scene's one colony, terrain and ticker stand in for missing ones.
  Scene* world = object().scene();
  if (!world) return;
  if (!colony) colony = world->find_component<AntColony>();
  if (!terrain) terrain = world->find_component<Terrain>();
}

// The lookups come first because the core is built from their results. The agent and the capsule
// are taken from this object whatever content stored, whereas animator, colony and terrain keep a
// reference that is already set.
void Ant_Brain::make_core() {
  find_world();
  nav_agent = object().get_component<NavAgent>();
  collider = object().get_component<CapsuleCollider>();
  if (!animator) animator = object().get_component<Animator_Object>();
  if (!terrain) log_warning("ant '", object().name, "' has no terrain; it walks at height 0 on the surface");
  if (!nav_agent) log_warning("ant '", object().name, "' has no navigation agent; it walks straight everywhere");
  ant_core.emplace(nav_agent, animator, terrain, object(), colony, render_obj.get());
}

void Ant_Brain::snap_to_navigation_mesh() {
  NavAgent* agent = nav_agent.get();
  if (!agent) return;
  // Out on the surface an ant walks the terrain with its agent off and
  // steps onto the mesh only where the mesh is under its feet; one made
  // beyond the mesh's edge (restored from a save where it walked) keeps
  // its place instead of jumping metres onto the edge.
  NavigationWorld& nav = navigation(scene());
  const glm::vec3 here = object().position();
  if (here.z > AntCore::nest_region_z && !nav.nearest_point(here, AntCore::join_distance) && nav.polygon_count() > 0) {
    agent->enabled = false;
    return;
  }
  // Putting the agent on the mesh point nearest to the ant is what
  // switching it off and on again does.
  for (int attempt = 0; attempt < snap_attempts && !agent->is_on_mesh(); ++attempt) {
    agent->enabled = true;
    agent->warp(object().position());
  }
  // Without any mesh (a world that is all surface) there is nothing to miss.
  if (!agent->is_on_mesh() && nav.polygon_count() > 0) {
    log_warning("ant '", object().name, "' is not near the navigation mesh; it keeps working off it");
  }
}

void Ant_Brain::on_create() { create_with(object().get_component<Ant_Behaviour>()); }

// Takes the decision layer as an argument, so a caller can supply one other than the Ant_Behaviour
// that on_create() finds. The layer is given this brain here because its handlers work through
// that reference. The timers start full, so needs are first updated one whole update_params_time
// later.
void Ant_Brain::create_with(Ant_Behaviour* decision_layer) {
  make_core();
  ant_brain = decision_layer;
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->init_ant_brain(this);
  // The agent may be created after the brain in the same pass; it can be
  // put on the mesh from the first tick on.
  needs_snap_ = true;
  update_params_timer = update_params_time;
  pheromon_timer = pheromon_time;
  cast_change_timer = cast_change_time;
  eat_timer = eat_time;
  release_timer = release_time;
  grab_object_timer = grab_object_time;
}

// --- the frame ------------------------------------------------------------------

void Ant_Brain::tick() {
  if (!is_updating) {
    test = ant_core ? ant_core->state_attack : 0;
    return;
  }
  if (needs_snap_) {
    snap_to_navigation_mesh();
    needs_snap_ = false;
  }
  ant_core->begin_frame();
  run_state();
  common_tail();
  ant_core->end_frame();
}

void Ant_Brain::common_tail() {
  const float dt = frame_time();
  if (is_pheromon_set) {
    pheromon_timer -= dt;
    if (pheromon_timer <= 0.0f) {
      // Drops a marker aimed at current_destiantion_object, then waits pheromon_time for the next.
      // When the target is gone the trail has nowhere to point, so marking switches itself off.
      if (current_destiantion_object) {
        ant_core->set_pheromon(pheromon.get(), object().position(), current_destiantion_object.get(), 60.0f);
        pheromon_timer = pheromon_time;
      } else {
        is_pheromon_set = false;
      }
    }
  }
  cast_change_timer -= dt;
  if (cast_change_timer <= 0.0f) {
    if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->decide_to_change_caste();
    cast_change_timer = cast_change_time;
  }
  update_params();
  // The capsule is off while the mandibles hold something and back on once
  // they are empty, so rays and taps find the ant again.
  if (CapsuleCollider* capsule = collider.get()) capsule->enabled = !held_object();
  test = ant_core->state_attack;
}

void Ant_Brain::run_state() {
  switch (state) {
    case st_stop:
      ant_core->perfom_stop();
      next();
      break;
    case st_wait:
      run_wait();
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
      run_attack_enemy();
      break;
    case st_take_from_source:
      run_take_from_source();
      break;
    case st_release:
      run_release();
      break;
    case st_go_to_nest:
      run_go_to_nest();
      break;
    case st_look_at:
      run_look_at();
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
    case st_patrol:
      run_patrol();
      break;
    case st_carry:
      run_carry();
      break;
    case st_charge:
      run_charge();
      break;
    case st_sleep:
      run_sleep();
      break;
    case st_turn_to:
      run_turn_to();
      break;
    case st_feed_other_ant:
      run_feed_other_ant();
      break;
    case st_grub:
      run_grub();
      break;
    case st_lay_egg:
      run_lay_egg();
      break;
    case st_take_object:
      run_take_object();
      break;
    default:
      // Content can set any code; one that nothing runs would hold the ant
      // for ever.
      warn_once("has a state code that nothing runs; it goes on with its queue");
      next();
      break;
  }
}

// One flag covers the different messages, so an ant's first warning silences later ones, whatever
// they are about. Without it a lasting condition could fill the log frame by frame.
void Ant_Brain::warn_once(const char* what) {
  if (warned_) return;
  warned_ = true;
  log_warning("ant '", object().path(), "' ", what, " (state ", state, ", caste ", caste, ")");
}

void Ant_Brain::run_wait() {
  timer -= frame_time();
  if (timer > 0.0f) return;
  ant_core->perfom_stop();
  face_own_forward();
  next();
  // Set after next(), so if the queue ran dry there and the layer queued nothing, the wait that
  // follows lasts idle_time and not the 0.3 seconds from Idle().
  timer = idle_time;
}

void Ant_Brain::run_walk_around() {
  is_looking = false;
  // Set back to forager because neither branch below would call next() for another caste, and the
  // ant would stay in this state.
  if (caste != caste_forager && caste != caste_nest_worker) {
    warn_once("has a caste that is neither forager nor nest worker; it walks as a forager");
    caste = caste_forager;
  }
  if (caste == caste_forager) {
    ant_core->perfom_walk();
    if (ant_core->walked) next();
  } else if (caste == caste_nest_worker) {
    is_At = false;
    ant_core->navigate_to_postion(current_destination, 4.0f);
    if (ant_core->is_at_destiantion) {
      is_At = true;
      current_destination = pick_nest_chamber();
      next();
    }
  }
}

void Ant_Brain::run_go_to() {
  // update_state() runs the head of a queue filled by Idle() twice. If that head is a go_to, its
  // point is gone after the first run, and one walk too many finds the list empty here and just
  // ends.
  if (destiantion_list.empty()) {
    naviagte_distance = 10.0f;
    next();
    return;
  }
  if (!navigate_dist_list.empty()) naviagte_distance = navigate_dist_list.front();
  ant_core->navigate_to_postion(destiantion_list.front(), naviagte_distance);
  if (!ant_core->is_at_destiantion) return;
  naviagte_distance = 10.0f;
  // Both fronts are removed together, or later points would pair with the wrong distances, and
  // before next(), because that can reach Idle(), where a layer's stop() clears the lists.
  destiantion_list.erase(destiantion_list.begin());
  if (!navigate_dist_list.empty()) navigate_dist_list.erase(navigate_dist_list.begin());
  next();
}

void Ant_Brain::run_go_to_living_object() {
  Object* target = current_destiantion_object.get();
  // A target that has gone counts as reached, even while following.
  if (target) {
    ant_core->navigate_to_postion(target->position() + base_offset, minimal_distance_to_living_object);
    // Steers to where the target is now, frame by frame. With follow_loop set, arrival does not
    // end the state; it lasts until unfollow() clears the flag, the target disappears or a new
    // plan replaces the queue.
    if (follow_loop || !ant_core->is_at_destiantion) return;
  }
  base_offset = glm::vec3(0.0f);
  minimal_distance_to_living_object = 16.0f;
  next();
}

// Eating and taking share one queue entry: when eat_time is over, the state changes itself into
// st_take_from_source, which is why eat_take_food() queues a single code.
void Ant_Brain::run_eat_at_source() {
  eat_timer -= frame_time();
  ant_core->perfom_eat();
  if (eat_timer > 0.0f) return;
  ant_core->perfom_stop();
  state = st_take_from_source;  // hands over without touching the queue
  grab_object_timer = grab_object_time;
  eat_timer = eat_time;
}

void Ant_Brain::run_attack_enemy() {
  ant_core->perform_attack(current_enemy.get());
  if (ant_core->enemy_is_defeted) next();
}

// If the source is gone, the ant takes nothing and goes on with its queue, so the walk home and
// the release still run, empty. eat_piece() is called even when the source has no piece template
// to carry.
void Ant_Brain::run_take_from_source() {
  ant_core->perfom_grab();
  Object* source_object = current_food_source.get();
  Food_Source* source = source_object ? source_object->get_component<Food_Source>() : nullptr;
  if (source) {
    source->eat_piece();
    if (Object* piece_template = source->food_piece.get()) {
      Object& piece = scene().instantiate(*piece_template);
      current_object_in_mandibula = piece;
      ant_core->take_object(&piece, mandidel_transform.get());
    }
  }
  next();
}

void Ant_Brain::run_release() {
  ant_core->perfom_grab();
  release_timer -= frame_time();
  if (release_timer > 0.0f) return;
  // held_object() is null for a piece that was only chosen for pick-up, so the core is given just
  // what hangs in the mandibles.
  ant_core->release_object(held_object());
  current_object_in_mandibula.reset();
  release_timer = release_time;
  next();
}

void Ant_Brain::run_go_to_nest() {
  ant_core->navigate_to_postion(nest_point, 16.0f);
  if (ant_core->is_at_destiantion) next();
}

void Ant_Brain::run_look_at() {
  look_at_time -= frame_time();
  if (look_at_time > 0.0f) return;
  ant_core->perfom_stop();
  next();
}

// Only food that the mandibles hold feeds anyone; without it the hungry
// one calls again at its next hungry step.
void Ant_Brain::run_feed() {
  Object* hungry = current_feed_target.get();
  Object* piece = held_object();
  if (piece && hungry) {
    consume_for(*hungry, *piece);
  } else if (piece) {
    put_down(*piece);
  }
  // Cleared before next(), because that can reach stop() through Idle(), and stop() would
  // otherwise end an errand that is already done.
  current_object_in_mandibula.reset();
  food_errand.reset();
  next();
}

void Ant_Brain::consume_for(Object& hungry, Object& piece) {
  if (auto* larva = hungry.get_component<Larva_Brain>()) {
    larva->get_feed(1.0f);
  } else if (auto* ant = hungry.get_component<Ant_Brain>()) {
    ant->eat_stored_food();
  }
  if (AntColony* c = colony.get()) c->remove_food_from_colony(&piece);
  play_sound_at(scene(), "eat", hungry.position(), 0.4f);
  event_log(scene()).post("food consumed", hungry.name);
  destroy(piece);
}

void Ant_Brain::eat_stored_food() {
  charge_enegy_level(1.0f);
  charge_power_level(1.0f);
  charge_health_level(0.3f);
}

// current_feed_target keeps its value after a delivery, so food_errand is what turns the answer to
// false. A larva and a hungry queen ask this before calling another ant.
bool Ant_Brain::is_feeding(const Object& hungry) const {
  return is_updating && food_errand && current_feed_target.get() == &hungry;
}

// Patrol does not call next(); it goes on until another plan replaces it. The core's arrival flag
// and walking state are therefore cleared here by hand, as update_state() does between states.
void Ant_Brain::run_patrol() {
  ant_core->navigate_to_postion(current_destination, 6.0f);
  if (!ant_core->is_at_destiantion) return;
  current_destination = pick_dest_in_area(current_range, current_center_pos);
  ant_core->is_at_destiantion = false;
  ant_core->state_naviagte = 0;
}

void Ant_Brain::run_carry() {
  Carrying_Object* carrier = carryer.get();
  if (!carrier || !carrier->is_carring) {
    carryer.reset();
    next();
    return;
  }
  if (NavAgent* agent = nav_agent.get()) agent->enabled = false;
  ant_core->update_roation(-(carrier->steering_point() - carrier->object().position()));
  animate("walk");
}

void Ant_Brain::run_charge() {
  if (charge_enegy_level_too) enegy_level = std::min(enegy_level + amount, 1.0f);
  power_level = std::min(power_level + amount, 1.0f);
  health_level = std::min(health_level + 0.3f, 1.0f);
  next();
}

void Ant_Brain::run_sleep() {
  is_looking = false;
  sleep_timer -= frame_time();
  ant_core->perfom_stop();
  if (sleep_timer > 0.0f) return;
  ant_core->perfom_stop();
  face_own_forward();
  // Set before next(), the other way round from run_wait(): Idle() may queue a new Sleep, such as
  // the queen's 10 seconds, and that duration must not be overwritten.
  sleep_timer = sleep_time;
  next();
}

void Ant_Brain::run_turn_to() {
  sleep_timer -= frame_time();
  if (Object* target = look_at_object.get()) ant_core->update_roation(target->position() - object().position());
  animate("idle");
  if (sleep_timer > 0.0f) return;
  ant_core->perfom_stop();
  sleep_timer = sleep_time;
  next();
}

// The duration covers the walk as well: with the 10 seconds that feed_player() passes, an ant that
// walks for 4 eats for 6. Once it has arrived it no longer navigates and just turns towards the
// target. With follow_loop set it would do neither, so feed_player() clears that first.
void Ant_Brain::run_feed_other_ant() {
  sleep_timer -= frame_time();
  Object* target = current_destiantion_object.get();
  if (!follow_loop && target) {
    if (ant_core->is_at_destiantion) {
      ant_core->update_roation(target->position() - object().position());
      animate("eat");
    } else {
      ant_core->navigate_to_postion(target->position() + base_offset, 1.0f);
    }
  }
  if (sleep_timer > 0.0f) return;
  base_offset = glm::vec3(0.0f);
  minimal_distance_to_living_object = 16.0f;
  ant_core->perfom_stop();
  sleep_timer = sleep_time;
  next();
}

void Ant_Brain::run_grub() {
  sleep_timer -= frame_time();
  ant_core->perfom_stop();
  if (NavAgent* agent = nav_agent.get()) agent->set_stopped(true);
  animate("attack");
  if (sleep_timer > 0.0f) return;
  ant_core->perfom_stop();
  // A block dug away meanwhile yields nothing; the state ends all the same.
  if (Object* block_object = grub_object.get()) {
    if (auto* block = block_object->get_component<DirtBlock>()) {
      block->grub();
      play_sound_at(scene(), "dig", object().position(), 0.5f);
      if (Object* piece_template = block->dirt_pice.get()) {
        Object& piece = scene().instantiate(*piece_template);
        current_object_in_mandibula = piece;
        ant_core->take_object(&piece, mandidel_transform.get());
      }
    }
  }
  sleep_timer = sleep_time;
  next();
}

void Ant_Brain::run_lay_egg() {
  animate("attack0");
  egg_timer -= frame_time();
  if (egg_timer > 0.0f) return;
  ant_core->lay_eeg(egg.get(), abdomen.get());
  // Not clamped here: a queen at 0.1 drops to -0.1 until update_params() brings her back to 0.
  enegy_level -= 0.2f;
  next();
}

void Ant_Brain::run_take_object() {
  ant_core->perfom_grab();
  grab_object_timer -= frame_time();
  if (grab_object_timer > 0.0f) return;
  // Someone else may have carried it off meanwhile; then there is nothing
  // to take.
  Object* piece = current_object_in_mandibula.get();
  if (piece && !piece->parent()) {
    ant_core->take_object(piece, mandidel_transform.get());
  } else {
    current_object_in_mandibula.reset();
  }
  grab_object_timer = grab_object_time;
  next();
}

// --- needs and damage -------------------------------------------------------------

void Ant_Brain::update_params() {
  update_params_timer -= frame_time();
  if (update_params_timer > 0.0f) return;
  enegy_level = std::max(enegy_level - enegy_loss_per_intervall, 0.0f);
  power_level = std::max(power_level - power_loss_per_intervall, 0.0f);
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->check_health_params();
  // Up to half a second either way keeps ants created together from checking their needs in step:
  // an interval of 10 becomes 9.5 to 10.5.
  update_params_timer = update_params_time + scene().random().range(-0.5f, 0.5f);
}

// Not clamped at zero, because the decision layers test for health of -0.1 or less.
void Ant_Brain::recieve_damage(float damage) { health_level -= damage; }

void Ant_Brain::Die() {}

void Ant_Brain::charge_enegy_level(float value) { enegy_level = std::min(enegy_level + value, 1.0f); }
void Ant_Brain::charge_power_level(float value) { power_level = std::min(power_level + value, 1.0f); }
void Ant_Brain::charge_health_level(float value) { health_level = std::min(health_level + value, 1.0f); }

void Ant_Brain::decide_to_change_cast() {
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->decide_to_change_caste();
}

// --- the queue ----------------------------------------------------------------------

void Ant_Brain::update_state(int) {
  if (!state_list.empty()) {
    state = state_list.front();
    state_list.erase(state_list.begin());
  } else {
    // Many orders set caste_vgl to 10. Back at 1 it equals the caste of a nest worker, and
    // Ant_Behaviour::Idle() lets just such an ant sleep, whereas a forager with caste 0 walks on.
    caste_vgl = 1;
    Idle();
    // The head stays queued, so it runs a second time when it ends. A layer
    // that queued nothing leaves the ant waiting to ask again.
    state = state_list.empty() ? st_wait : state_list.front();
  }
  if (AntCore* core = ant_core.get()) {
    // run_feed_other_ant() reads this flag before it navigates, so a true value left from the last
    // walk would make the ant eat far from its target.
    core->is_at_destiantion = false;
    core->state_naviagte = 0;
  }
}

void Ant_Brain::Idle() {
  timer = 0.3f;
  if (Ant_Behaviour* behaviour = ant_brain.get()) behaviour->Idle();
  if (caste == caste_nest_worker) current_destination = pick_nest_chamber();
}

// Ends the current plan. st_stop is pushed and moved at once into state, which leaves the queue
// empty: commands given next line up behind the stop. Since update_state() finds that code, it
// does not ask Idle() again when a layer calls stop() from within Idle().
void Ant_Brain::stop() {
  end_food_errand();
  state_list.clear();
  destiantion_list.clear();
  navigate_dist_list.clear();
  state_list.push_back(st_stop);
  update_state(state);
}

// What the ant carries is dropped by a new plan: a piece cut from a source
// on the way home is lost, but food already in the store is put down and
// stays stored, and a piece only queued for pick-up is left where it lies.
void Ant_Brain::reset_brain() {
  is_pheromon_set = false;
  // Comes first, because an errand's piece that the ant holds is put down here and forgotten, and
  // the block below then finds nothing to drop.
  end_food_errand();
  if (Object* target = current_object_in_mandibula.get()) {
    if (is_stored_food(*target)) {
      if (held_object()) put_down(*target);
    } else if (held_object()) {
      destroy(*target);
    }
  }
  current_object_in_mandibula.reset();
  state = st_stop;
  state_list.clear();
}

// current_object_in_mandibula may name a piece that still lies on the ground, since
// get_grabbale_object() sets it when the pick-up is queued. Parentage tells the difference: the
// piece must hang directly on mandidel_transform or, if there is no such anchor, anywhere under
// the ant.
Object* Ant_Brain::held_object() const {
  Object* target = current_object_in_mandibula.get();
  if (!target) return nullptr;
  if (Object* anchor = mandidel_transform.get()) return target->parent() == anchor ? target : nullptr;
  return target->is_same_or_descendant_of(object()) ? target : nullptr;
}

bool Ant_Brain::is_stored_food(const Object& piece) const {
  const AntColony* c = colony.get();
  if (!c) return false;
  for (const Ref<Object>& entry : c->food) {
    if (entry.get() == &piece) return true;
  }
  return false;
}

void Ant_Brain::put_down(Object& piece) {
  if (auto* grabable = piece.get_component<Grabable_Object>()) grabable->is_reservated = false;
  piece.set_parent(nullptr, true);
  // Clear of the ant's own capsule, which comes back on as the mandibles
  // open: a body started inside it would be thrown out of the world.
  piece.set_position(object().position() + glm::vec3(0.0f, put_down_height, 0.0f));
  if (auto* body = piece.get_component<RigidBody>()) {
    body->use_gravity = true;
    body->is_kinematic = false;
  }
}

// Does nothing without an errand, so stop() and reset_brain() can call it each time. The
// reservation is lifted either way: put_down() does it for a held piece, the last branch for one
// not yet picked up.
void Ant_Brain::end_food_errand() {
  Object* piece = food_errand.get();
  food_errand.reset();
  if (!piece) return;
  if (held_object() == piece) {
    put_down(*piece);
    current_object_in_mandibula.reset();
  } else if (auto* grabable = piece->get_component<Grabable_Object>()) {
    grabable->is_reservated = false;
  }
}

// Walking around does not count as busy, and neither does the last command of a plan. After
// stop(), go_to() and release_mandibuale(), the ant is busy while it stops and walks, and free
// while it opens its mandibles.
bool Ant_Brain::is_busy() const { return !state_list.empty() && state != st_walk_around; }

void Ant_Brain::reset_timer() {
  pheromon_timer = pheromon_time;
  cast_change_timer = cast_change_time;
  eat_timer = eat_time;
  release_timer = release_time;
  grab_object_timer = grab_object_time;
}

glm::vec3 Ant_Brain::pick_nest_chamber(float) {
  AntColony* c = colony.get();
  if (!c) return object().position();
  // No open chamber yet: the nest's main point is the one place known to
  // lie inside the nest.
  if (c->nest_chambers.empty()) return c->nest_pos;
  // The index relies on range() leaving out its upper bound: with 3 chambers it has to be 0, 1 or
  // 2.
  const int index = scene().random().range(0, static_cast<int>(c->nest_chambers.size()));
  return c->nest_chambers[static_cast<size_t>(index)];
}

// The area is a square, not a circle: radius 10 around x 50 and z 50 gives 40 to 60 on both axes.
// The points share the terrain height at the centre, or the centre's own height without terrain.
glm::vec3 Ant_Brain::pick_dest_in_area(float radius, glm::vec3 center_pos) {
  Random& random = scene().random();
  const float x = center_pos.x + random.range(-radius, radius);
  const float z = center_pos.z + random.range(-radius, radius);
  const float y = terrain ? terrain->height_at(center_pos) : center_pos.y;
  return {x, y, z};
}

// --- castes -----------------------------------------------------------------------------

void Ant_Brain::set_caste(int i) {
  // The ant is appended to its caste's list without a look for an earlier entry, so call this once
  // per ant. find_world() is called because the caste may be set before on_create() has found the
  // colony.
  caste = i;
  find_world();
  AntColony* c = colony.get();
  if (i == caste_nest_worker) {
    if (c) c->nest_ant.emplace_back(this);
    current_destination = pick_nest_chamber();
  } else if (i == caste_forager) {
    if (c) c->fouragier_ant.emplace_back(this);
  }
}

void Ant_Brain::set_caste(int i, bool isqueen) {
  if (!isqueen) {
    set_caste(i);
    return;
  }
  caste = i;
  find_world();
  if (i == caste_nest_worker) current_destination = pick_nest_chamber();
}

}  // namespace fm
