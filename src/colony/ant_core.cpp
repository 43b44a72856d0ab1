#include "colony/ant_core.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <limits>

#include "brood/carrying_object.h"
#include "brood/egg.h"
#include "brood/grabable_object.h"
#include "brood/pheromon.h"
#include "colony/animator_object.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "platform/audio/play_sound.h"
#include "platform/core/event_log.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/graphics/model_renderer.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/terrain/terrain.h"
#include "player/player_brain.h"
#include "wildlife/insect_brain.h"

namespace fm {

namespace {
float flat_distance(glm::vec3 a, glm::vec3 b) {
  a.y = 0.0f;
  b.y = 0.0f;
  return glm::distance(a, b);
}
// How long turning towards a new heading takes, in seconds.
constexpr float turn_time = 0.2f;

// How far from a surface destination its way out of the nest is looked for
// when the entrance gives no lead.
constexpr float far_search = 80.0f;

// Within this flat distance of the player an ant's colliders keep up with
// every step: the player bumps into ants, bites them and gives them orders
// by touching them, and reaches them in a few frames.
constexpr float player_reach = 20.0f;

// The player's body, looked up again once a second while there is none.
Object* player_body(Scene& scene) {
  struct Watch : SceneSystem {
    Ref<Object> body;
    double looked_at = -1.0;
  };
  Watch& watch = scene.system<Watch>();
  const double now = scene.clock().time_precise();
  if (!watch.body && (watch.looked_at < 0.0 || now - watch.looked_at >= 1.0)) {
    watch.looked_at = now;
    if (Player_Brain* player = scene.find_component<Player_Brain>()) watch.body = &player->object();
  }
  return watch.body.get();
}

// Failed trips logged so far in a scene.
int& failed_trips_reported(Scene& scene) {
  struct Count : SceneSystem {
    int n = 0;
  };
  return scene.system<Count>().n;
}
}  // namespace

AntCore::AntCore(Ref<NavAgent> agent, Ref<Animator_Object> animator_object, Ref<Terrain> terrain_ref,
                 Object& ant_object, Ref<AntColony> colony_ref, Object* render_obj)
    : nav_agent(agent), animator(animator_object), terrain(terrain_ref), ant(&ant_object), colony(colony_ref) {
  if (render_obj) renderer = render_obj->get_component<ModelRenderer>();
  ant_brain = ant_object.get_component<Ant_Brain>();
  update_area_boundary_params();
}

float AntCore::frame_time() const { return ant->scene()->clock().delta_time(); }

void AntCore::animate(const char* action) {
  // Most frames ask again for the animation already playing.
  if (Animator_Object* a = animator.get(); a && a->animate_string != action) a->animate_string = action;
}

float AntCore::terrain_height(glm::vec3 world_position) const {
  return terrain ? terrain->height_at(world_position) : 0.0f;
}

bool AntCore::is_visible() const { return renderer && renderer->is_visible(); }

void AntCore::update_area_boundary_params() {
  AntColony* c = colony.get();
  if (!c) return;
  nest_pos = c->nest_entrance_pos;
  Minx = c->terrain_area_x.x;
  Maxx = c->terrain_area_x.y;
  Miny = c->terrain_area_z.x;
  Maxy = c->terrain_area_z.y;
}

bool AntCore::in_nest_region() const { return ant->position().z <= nest_region_z; }

void AntCore::perfom_stop() {
  if (NavAgent* agent = nav_agent.get()) {
    // Out on the surface the agent has nothing to do, and switching it on
    // near the mesh would pull the ant onto it in one jump.
    if (in_nest_region() || agent->is_on_mesh()) {
      agent->enabled = true;
      if (agent->is_on_mesh()) agent->set_stopped(true);
    }
  }
  animate("idle");
  state_walk_around = 0;
}

// On the surface the ground is the terrain; in the nest it is the floor
// of the navigation mesh nearest to the step, never the terrain's edge.
glm::vec3 AntCore::ground_under(glm::vec3 step) const {
  if (step.z > nest_region_z || !ant->scene()) {
    step.y = terrain_height(step);
    return step;
  }
  NavigationWorld& nav = navigation(*ant->scene());
  if (nav.polygon_count() == 0) {
    step.y = terrain ? terrain_height(step) : step.y;
    return step;
  }
  if (auto floor = nav.nearest_point(step, 1.0f)) return *floor;
  return ant->position();  // no floor ahead: a wall; stay put
}

void AntCore::straight_step(glm::vec3 dest) {
  Object& self = *ant;
  const glm::vec3 here = self.position();
  // A straight step in the nest moves the ant itself; its agent would
  // pull the other way.
  if (here.z <= nest_region_z) {
    if (NavAgent* agent = nav_agent.get()) agent->enabled = false;
  }
  glm::vec3 forward = self.forward();
  forward.y = 0.0f;
  const glm::vec3 next = ground_under(here + forward * v * self.scene()->clock().delta_time());
  pace_colliders(next);
  self.set_position(next);
  update_roation({dest.x - here.x, 0.0f, dest.z - here.z});
}

// Out on the surface with empty jaws and away from the player nothing
// hangs on where the colliders are to the step. Whether the ant is on
// screen does not count: the window and a headless run play the same.
// The player is looked for where the colliders are placed: in the few
// steps to the next placement it comes a metre or two closer at most.
bool AntCore::may_lag_colliders(glm::vec3 next) const {
  const Ant_Brain* brain = ant_brain.get();
  if (!lags_far_from_player_ || !brain || brain->current_object_in_mandibula || brain->carryer || ant->parent())
    return false;
  return next.z > nest_region_z && glm::distance(next, colliders_at_) < collider_lag;
}

void AntCore::pace_colliders(glm::vec3 next) {
  walked_this_frame_ = true;
  if (may_lag_colliders(next)) {
    ant->hold_placement_notices(true);
    return;
  }
  ant->hold_placement_notices(false);
  colliders_at_ = next;
  const Object* player = player_body(*ant->scene());
  lags_far_from_player_ = !player || flat_distance(player->position(), next) > player_reach;
}

void AntCore::end_frame() {
  if (walked_this_frame_) return;
  ant->hold_placement_notices(false);
  colliders_at_ = ant->position();
  lags_far_from_player_ = false;  // looked for again at the next step
}

void AntCore::perfom_walk() {
  if (state_walk_around == 0) {
    if (NavAgent* agent = nav_agent.get(); agent && !in_nest_region()) agent->enabled = false;
    walked = false;
    current_destination = selct_random_dest();
    state_walk_around = 1;
    state_naviagte = 0;
    return;
  }
  animate("walk");
  if (flat_distance(ant->position(), current_destination) <= 10.0f) {
    state_walk_around = 0;
    walked = true;
    timeCount = 0.0f;
    return;
  }
  // A walk that starts in the nest (a new ant, a forager back from the
  // store) takes the tunnel out before it strikes across the surface.
  if (in_nest_region() && nav_agent) {
    navigate_to_postion(current_destination, 10.0f);
    if (travel_failed) {
      state_walk_around = 0;
      walked = true;
    }
    return;
  }
  if (NavAgent* agent = nav_agent.get()) agent->enabled = false;
  straight_step(current_destination);
}

glm::vec3 AntCore::selct_random_dest() {
  Random& random = ant->scene()->random();
  const float x = nest_pos.x + random.range(Minx, Maxx);
  const float z = nest_pos.z + random.range(Miny, Maxy);
  return {x, terrain_height({x, 0.0f, z}), z};
}

glm::vec3 AntCore::GetTerrainNormal() const {
  const Terrain* t = terrain.get();
  if (!t) return vec_up;
  const glm::vec3 local = ant->position() - t->origin();
  const glm::vec3 size = t->size();
  if (size.x <= 0.0f || size.z <= 0.0f) return vec_up;
  return t->interpolated_normal(local.x / size.x, local.z / size.z);
}

void AntCore::update_roation(glm::vec3 direct) {
  Object& self = *ant;
  if (NavAgent* agent = nav_agent.get()) agent->update_up_axis = false;
  glm::vec3 d{direct.x, 0.0f, direct.z};
  if (!is_visible()) {
    // Off screen an ant only turns about the vertical; the ground under it
    // would change nothing anyone sees.
    lookRotation = glm::length(d) < 1e-6f ? look_rotation(d, vec_up) : heading_.look(d, vec_up);
  } else {
    glm::vec3 n = vec_up;
    if (self.position().z <= nest_region_z) {
      // An ant on screen in the nest stands on the wall or floor beneath it.
      // Not the ant's own capsule, nor its neighbours': the floor.
      hit = physics(*self.scene())
                .raycast(self.position() + vec_up, -self.up(), 2.1f,
                         layers::default_raycast_mask & ~layers::bit(layers::ants));
      if (hit && hit->collider && hit->collider->object().tag == "environment") n = hit->normal;
    } else {
      n = GetTerrainNormal();
    }
    // Without a heading the ant keeps the one it has rather than facing +z.
    if (glm::length(d) < 1e-4f) {
      d = self.forward() - vec_up * glm::dot(self.forward(), vec_up);
    }
    if (glm::length(d) > 1e-4f) lookRotation = heading_.look(d, n);
  }
  heading_.turn(self, lookRotation, std::min(self.scene()->clock().delta_time() / turn_time, 1.0f));
}

void AntCore::start_trip() {
  is_at_destiantion = false;
  travel_failed = false;
  has_trip_goal_ = false;
  state_naviagte = 1;
  closest_ = std::numeric_limits<float>::max();
  progress_time_ = ant->scene()->clock().time_precise();
}

// Progress is coming closer: an ant that walks but circles, or waits at
// the mouth of a mesh that is not there, is stalled as surely as one that
// stands.
bool AntCore::stalled() {
  const double now = ant->scene()->clock().time_precise();
  const float distance = glm::distance(ant->position(), trip_target_);
  if (distance < closest_ - stall_distance) {
    closest_ = distance;
    progress_time_ = now;
    return false;
  }
  return now - progress_time_ >= stall_time;
}

void AntCore::fail_trip(const char* why) {
  Scene& scene = *ant->scene();
  is_at_destiantion = true;
  travel_failed = true;
  state_naviagte = 0;
  has_trip_goal_ = false;
  if (NavAgent* agent = nav_agent.get(); agent && agent->is_on_mesh()) agent->set_stopped(true);
  animate("idle");
  event_log(scene).post("travel failed", ant->name + ": " + why + " at " + place_text(ant->position()) +
                                             " on the way to " + place_text(trip_target_));
  // The first few tell a maintainer where to look; the count is in the
  // event log and the health report.
  if (++failed_trips_reported(scene) <= 3) {
    log_warning("ant '", ant->path(), "' gave up a trip to (", trip_target_.x, ", ", trip_target_.y, ", ",
                trip_target_.z, "): ", why);
  }
}

bool AntCore::join_mesh() {
  NavAgent* agent = nav_agent.get();
  const glm::vec3 here = ant->position();
  if (!navigation(*ant->scene()).nearest_point(here, join_distance)) return false;
  agent->enabled = true;
  return agent->warp(here);
}

// Where the agent itself should head for `pos`: the point, when the mesh
// reaches it; for a point out on the surface beyond the mesh, the mesh's
// edge on the way there, where the ant goes on straight.
std::optional<glm::vec3> AntCore::agent_goal(glm::vec3 pos) const {
  NavigationWorld& nav = navigation(*ant->scene());
  if (nav.nearest_point(pos, 2.0f)) return pos;
  if (pos.z <= nest_region_z) return std::nullopt;
  const glm::vec3 entrance = colony ? colony->nest_entrance_pos : ant->position();
  const float reach = nav.settings().terrain_radius * 0.8f;
  glm::vec3 toward = pos - entrance;
  toward.y = 0.0f;
  glm::vec3 edge = entrance + toward * std::min(1.0f, reach / std::max(glm::length(toward), 1e-3f));
  edge.z = std::max(edge.z, nest_region_z + 2.0f);
  edge.y = terrain_height(edge);
  if (auto found = nav.nearest_point(edge, 10.0f)) return found;
  return nav.nearest_point(pos, far_search);
}

bool AntCore::steer_agent(glm::vec3 pos) {
  NavAgent* agent = nav_agent.get();
  // A moving target (an ant, a carcass) is re-aimed when it has moved.
  if (!has_trip_goal_ || glm::distance(pos, trip_target_) > 0.5f) {
    trip_target_ = pos;
    const auto goal = agent_goal(pos);
    if (!goal || !agent->set_destination(*goal)) return false;
    has_trip_goal_ = true;
  }
  if (agent->is_stopped()) agent->set_stopped(false);
  return true;
}

void AntCore::navigate_to_postion(glm::vec3 pos, float min_dist) {
  Object& self = *ant;
  NavAgent* agent = nav_agent.get();
  // An ant without an agent (content at fault, warned at creation) walks
  // straight rather than standing still for ever.
  if ((pos.z > nest_region_z && self.position().z > nest_region_z) || !agent) {
    navigate_to_postion_without_nav_agent(pos, min_dist);
    return;
  }
  if (state_naviagte == 0) {
    start_trip();
    trip_target_ = pos;
    if (in_nest_region() || agent->is_on_mesh()) {
      agent->enabled = true;
      if (agent->is_on_mesh() && !steer_agent(pos)) fail_trip("no way there on the navigation mesh");
    }
    update_roation(agent->steering_target() - self.position());
    return;
  }
  animate("walk");
  if (glm::distance(self.position(), pos) <= min_dist) {
    is_at_destiantion = true;
    state_naviagte = 0;
    if (agent->is_on_mesh()) agent->set_stopped(true);
    animate("idle");
    return;
  }
  if (stalled()) {
    fail_trip("no progress");
    return;
  }
  if (!agent->is_on_mesh() && !join_mesh()) {
    walk_towards_the_mesh(pos);
    return;
  }
  if (!steer_agent(pos)) {
    fail_trip("no way there on the navigation mesh");
    return;
  }
  update_roation(agent->steering_target() - self.position());
}

// The mesh covers the nest and the ground round its entrance, not the whole
// surface: an ant out on the terrain heading into the nest walks straight
// for the entrance until the mesh is under its feet.
void AntCore::walk_towards_the_mesh(glm::vec3 pos) {
  const bool on_surface = !in_nest_region();
  straight_step(on_surface && colony ? colony->nest_entrance_pos : pos);
}

void AntCore::navigate_to_postion_without_nav_agent(glm::vec3 pos_dest, float) {
  NavAgent* agent = nav_agent.get();
  if (state_naviagte == 0) {
    if (agent) agent->enabled = false;
    start_trip();
    trip_target_ = pos_dest;
    return;
  }
  animate("walk");
  if (agent) agent->enabled = false;
  if (flat_distance(ant->position(), pos_dest) <= surface_arrival) {
    is_at_destiantion = true;
    state_naviagte = 0;
    animate("idle");
    return;
  }
  if (stalled()) {
    fail_trip("no progress");
    return;
  }
  straight_step(pos_dest);
}

void AntCore::movement_to_on_terrain(glm::vec3 pos_dest) { straight_step(pos_dest); }

void AntCore::perform_attack(Object* enemy) {
  Ant_Brain& brain = *ant_brain;
  if (state_attack == 0) {
    if (enemy) {
      enemy_is_defeted = false;
      straight_step(enemy->position());
      state_attack = 1;
    } else {
      enemy_is_defeted = true;
    }
  } else if (state_attack == 1 && enemy) {
    const float d = glm::distance(ant->position(), enemy->position());
    if (d <= brain.min_attack_dist) {
      animate(animate_attack_string.c_str());
      beat_timer -= frame_time();
      if (beat_timer <= 0.0f) strike(*enemy, d);
    } else {
      animate("run");
      straight_step(enemy->position());
    }
  }
  Insect_Brain* insect = enemy ? enemy->get_component<Insect_Brain>() : nullptr;
  if (!insect || !insect->enabled) {
    enemy_is_defeted = true;
    state_attack = 0;
  }
}

void AntCore::strike(Object& enemy, float distance) {
  Ant_Brain& brain = *ant_brain;
  Random& random = ant->scene()->random();
  if (brain.enegy_level >= 0.5f) {
    animate_attack_string = "attack0";
    if (auto* insect = enemy.get_component<Insect_Brain>()) {
      // A blow does more from farther off; with no reach at all it is a
      // full blow rather than 0 / 0.
      const float share = brain.min_attack_dist > 0.0f ? distance / brain.min_attack_dist : 1.0f;
      insect->recieve_damage(share * 0.1f);
    }
    brain.enegy_level -= 0.2f;
  } else {
    // A recovery beat.
    animate_attack_string = random.range(0, 2) == 1 ? "attack" : "attack0";
    if (brain.enegy_level <= 0.1f) animate_attack_string = "idle";
    brain.enegy_level = std::min(brain.enegy_level + 0.2f, 1.0f);
  }
  beat_timer = random.range(2.0f, 5.0f);
}

void AntCore::perfom_grab() { animate("attack"); }
void AntCore::perfom_eat() { animate("eat"); }

void AntCore::take_object(Object* obj, Object* trans) {
  if (!obj) return;
  if (auto* body = obj->get_component<RigidBody>()) {
    body->use_gravity = false;
    body->is_kinematic = true;
  }
  if (trans) obj->set_position(trans->position());
  if (auto* grabable = obj->get_component<Grabable_Object>()) grabable->is_reservated = true;
  if (trans) obj->set_parent(trans, true);
  animate("attack");
  play_sound_at(*ant->scene(), "pick", ant->position(), 0.4f);
}

// A dropped piece is lifted 2 m to fall into place. In a tunnel that
// would take it through the roof, and jaws that touch a wall may reach
// through it: either way the piece would fall outside the cave, into the
// earth, lost to the colony. So a piece beyond a wall is dropped from the
// ant's back instead, and under a roof it is lifted to just below it.
glm::vec3 AntCore::release_place(const Object& piece) const {
  constexpr float lift = 2.0f;
  constexpr float clearance = 0.4f;
  const uint32_t solids = layers::default_raycast_mask & ~layers::bit(layers::ants);
  PhysicsWorld& world = physics(*ant->scene());
  const glm::vec3 back = ant->position() + vec_up * 0.2f;
  glm::vec3 at = piece.position();
  const glm::vec3 reach = at - back;
  if (const float length = glm::length(reach); length > 1e-3f) {
    const auto wall = world.raycast(back, reach / length, length, solids);
    if (wall && &wall->collider->object() != &piece) at = back;
  }
  // From the back, where the piece is not, the roof above the ant.
  const float above_back = at.y - back.y;
  const auto roof = world.raycast(back, vec_up, above_back + lift + clearance, solids);
  const float up = roof ? std::clamp(roof->distance - clearance - above_back, 0.0f, lift) : lift;
  return at + vec_up * up;
}

void AntCore::release_object(Object* obj) {
  if (!obj) return;
  auto* grabable = obj->get_component<Grabable_Object>();
  if (grabable && grabable->is_food) {
    if (AntColony* c = colony.get()) {
      const std::string& kind = grabable->piece_name;
      if (kind != "Dirt") {
        c->food.emplace_back(obj);
        event_log(*ant->scene()).post("food stored", kind);
      }
      if (kind == "Apple piece") c->apple_list.emplace_back(obj);
      if (kind == "Insect protein") c->protein_list.emplace_back(obj);
      if (kind == "Berry") c->berry_list.emplace_back(obj);
    }
  }
  animate("attack");
  if (grabable) grabable->is_reservated = false;
  obj->set_parent(nullptr, true);
  obj->set_position(release_place(*obj));
  if (auto* body = obj->get_component<RigidBody>()) {
    body->use_gravity = true;
    body->is_kinematic = false;
  }
  play_sound_at(*ant->scene(), "drop", ant->position(), 0.4f);
}

void AntCore::lay_eeg(Object* egg_template, Object* abdomen) {
  if (!egg_template) return;
  Object& laid = ant->scene()->instantiate(*egg_template);
  if (auto* egg = laid.get_component<Egg>()) {
    egg->is_prefab = false;
    egg->Init();
  }
  if (abdomen) laid.set_position_and_rotation(abdomen->position(), abdomen->rotation());
  play_sound_at(*ant->scene(), "lay", ant->position(), 0.6f);
  event_log(*ant->scene()).post("egg laid", ant->name);
}

void AntCore::place_marker(Object* pheromon, Object* pointer) {
  if (!pheromon) return;
  Object& marker = ant->scene()->instantiate(*pheromon, ant->position(), pheromon->rotation());
  if (auto* p = marker.get_component<Pheromon>()) {
    p->targetObject = pointer;
    p->life_time = 60.0f;
    p->info.clear();
  }
}

void AntCore::set_pheromon(Object* pheromon, glm::vec3, Object* pointer, float) {
  place_marker(pheromon, pointer);
  if (pheromon) event_log(*ant->scene()).post("trail marker laid", pointer ? pointer->name : std::string());
}

void AntCore::set_pheromon_to_enemy(Object* pheromon, Object* pointer, float) { place_marker(pheromon, pointer); }

}  // namespace fm
