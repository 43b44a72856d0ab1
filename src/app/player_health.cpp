#include "app/player_health.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "brood/food_source.h"
#include "nest/dirt_block.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/terrain/terrain.h"
#include "player/player_brain.h"
#include "player/player_movement.h"

namespace fm {

namespace {

constexpr float look_ahead = 1.2f;  // metres ahead that must be free for the way to count as open
constexpr float step_down = 2.0f;   // ground this far under the place ahead makes it ground
constexpr float core_share = 0.6f;  // of the capsule: deeper than this is inside

// The nearest solid under a point that is not part of the player's ant.
bool ground_under(Scene& scene, const Object& player, glm::vec3 from, float reach) {
  PhysicsWorld& world = physics(scene);
  for (int skipped = 0; skipped < 4 && reach > 0.0f; ++skipped) {
    const auto hit = world.raycast(from, {0, -1, 0}, reach);
    if (!hit) return false;
    if (!hit->collider || !hit->collider->object().is_same_or_descendant_of(player)) return true;
    const float on = hit->distance + 0.01f;
    from.y -= on;
    reach -= on;
  }
  return false;
}

bool is_solid_of_the_world(const Object& o) {
  for (const Object* at = &o; at; at = at->parent()) {
    if (at->tag == "environment" || at->tag == "terrain") return true;
    if (at->get_component<Food_Source>() || at->get_component<DirtBlock>()) return true;
  }
  return false;
}

bool on_terrain_surface(const Terrain& terrain, const glm::vec3& p) {
  const glm::vec3 o = terrain.origin();
  const glm::vec3 s = terrain.size();
  return p.x >= o.x && p.x <= o.x + s.x && p.z >= o.z && p.z <= o.z + s.z;
}

}  // namespace

PlayerHealth& player_health(Scene& scene) { return scene.system<PlayerHealth>(scene); }

float PlayerHealth::held_vertical() const {
  const Input& input = scene_.system<Input>();
  const glm::vec2 stick = input.joystick("Joystick");
  if (stick.x != 0.0f || stick.y != 0.0f) return stick.y;
  return input.axis("Vertical");
}

bool PlayerHealth::has_fallen(const Object& player) const {
  const glm::vec3 p = player.position();
  const Terrain* terrain = scene_.find_component<Terrain>();
  if (terrain && !terrain->empty() && on_terrain_surface(*terrain, p) && p.y < terrain->height_at(p) - below_tolerance)
    return true;
  return !ground_under(scene_, player, p + glm::vec3(0, 0.3f, 0), world_depth);
}

bool PlayerHealth::is_inside_solid(const Object& player) const {
  const CharacterMover* mover = player.get_component<CharacterMover>();
  if (!mover) return false;
  const glm::vec3 centre = player.position() + mover->center;
  const glm::vec3 half = glm::vec3(mover->radius, 0.5f * mover->height, mover->radius) * core_share;
  for (Collider* c : physics(scene_).overlap_box(centre, half)) {
    if (c->is_trigger || c->object().is_same_or_descendant_of(player)) continue;
    if (is_solid_of_the_world(c->object())) return true;
  }
  return false;
}

bool PlayerHealth::open_ground_ahead(const Object& player, float vertical) const {
  CharacterMover* mover = player.get_component<CharacterMover>();
  const glm::vec3 flat{player.forward().x, 0.0f, player.forward().z};
  if (!mover || glm::length(flat) < 1e-3f) return false;
  const glm::vec3 way = glm::normalize(flat) * (vertical > 0 ? 1.0f : -1.0f);
  // A wall, a stone, an apple or a gap too narrow in the way makes
  // standing still the right answer; so does the world's edge.
  if (mover->free_distance(way, look_ahead) < look_ahead) return false;
  const glm::vec3 ahead = player.position() + glm::vec3(0, mover->step_offset + 0.05f, 0) + way * look_ahead;
  return ground_under(scene_, player, ahead, mover->step_offset + step_down);
}

void PlayerHealth::watch_stuck(const Object& player, float vertical, double now, float dt) {
  const bool pushing = std::abs(vertical) >= input_dead_zone && open_ground_ahead(player, vertical);
  const glm::vec3 p = player.position();
  if (!pushing || glm::distance(p, anchor_) >= stuck_distance) {
    anchor_ = p;
    anchor_time_ = now;
    counted_stuck_ = false;
    return;
  }
  if (now - anchor_time_ < stuck_window) return;
  figures_.player_stuck_seconds += counted_stuck_ ? dt : now - anchor_time_;
  counted_stuck_ = true;
}

void PlayerHealth::end_of_frame() {
  Player_Brain* brain = scene_.find_component<Player_Brain>();
  Player_Movement* movement = brain ? brain->mover.get() : nullptr;
  if (!brain || !movement || !movement->enabled || !brain->object().is_active_in_hierarchy()) {
    tracking_ = false;  // a respawn or a load moves the ant by no step of its own
    return;
  }
  const Object& player = brain->object();
  const double now = scene_.clock().time_precise();
  const float dt = scene_.clock().delta_time();
  const glm::vec3 p = player.position();
  if (!tracking_) {
    tracking_ = true;
    last_ = anchor_ = p;
    anchor_time_ = now;
    counted_stuck_ = false;
  }
  figures_.player_max_frame_move = std::max(figures_.player_max_frame_move, double(glm::distance(p, last_)));
  last_ = p;
  const Input& input = scene_.system<Input>();
  const float vertical = held_vertical();
  const bool steering = std::abs(vertical) >= input_dead_zone || std::abs(input.axis("Horizontal")) >= input_dead_zone;
  if (steering) figures_.driven_seconds += dt;
  if (has_fallen(player)) ++figures_.player_falls;
  if (const CharacterMover* mover = player.get_component<CharacterMover>(); mover && mover->was_held_at_edge())
    figures_.player_edge_seconds += dt;
  if (is_inside_solid(player)) ++figures_.player_inside_solid;
  // An ant busy with an action stands still on purpose.
  if (movement->is_stop) {
    anchor_ = p;
    anchor_time_ = now;
    counted_stuck_ = false;
    return;
  }
  watch_stuck(player, vertical, now, dt);
}

std::string PlayerHealthFigures::to_json() const {
  nlohmann::ordered_json out;
  out["player_falls"] = player_falls;
  out["player_stuck_seconds"] = player_stuck_seconds;
  out["player_max_frame_move"] = player_max_frame_move;
  out["player_inside_solid"] = player_inside_solid;
  out["player_edge_seconds"] = player_edge_seconds;
  out["driven_seconds"] = driven_seconds;
  return out.dump();
}

std::string PlayerHealthFigures::summary() const {
  char line[256];
  std::snprintf(line, sizeof line,
                "player: falls %lld frames; stuck %.1f s; largest frame move %.2f m; inside a solid %lld frames\n",
                player_falls, player_stuck_seconds, player_max_frame_move, player_inside_solid);
  return line;
}

}  // namespace fm
