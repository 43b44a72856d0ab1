#include "wildlife/insect_core.h"

#include <glm/geometric.hpp>

#include "colony/ant_brain.h"
#include "platform/audio/play_sound.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "player/player_brain.h"
#include "wildlife/insect_brain.h"

namespace fm {

void Insect_Core::perform_attack(Object* enemy) {
  if (!enemy) {
    // The enemy has gone: the fight counts as won.
    enemy_is_defeted = true;
    state_attack = 0;
    return;
  }
  NavAgent* agent = nav_agent.get();
  if (state_attack == 0) {
    enemy_is_defeted = false;
    if (agent && !both_on_surface(*enemy)) {
      agent->enabled = true;
      agent->set_stopped(false);
      agent->set_destination(enemy->position());
    }
    state_attack = 1;
  } else if (state_attack == 1) {
    const float d = glm::distance(ant->position(), enemy->position());
    if (d <= ant_brain->min_attack_dist) {
      if (agent && agent->is_on_mesh()) agent->set_stopped(true);
      is_at_destiantion = true;
      animate("attack");
      sting_now_and_then();
      drain(*enemy);
    } else {
      animate("run");
      close_in(*enemy);
    }
  }
  const glm::vec3 steering = agent && agent->is_on_mesh() ? agent->steering_target() : enemy->position();
  update_roation(steering - ant->position());
}

// On the mesh the agent leads the way; out on the surface, which the mesh
// does not cover, the insect runs straight at its enemy over the terrain as
// ants do.
void Insect_Core::close_in(Object& enemy) {
  NavAgent* agent = nav_agent.get();
  if (agent && !both_on_surface(enemy) && (agent->is_on_mesh() || agent->warp(ant->position()))) {
    agent->set_stopped(false);
    agent->set_destination(enemy.position());
    return;
  }
  if (agent) agent->enabled = false;
  straight_step(enemy.position());
}

void Insect_Core::sting_now_and_then() {
  until_sting_ -= frame_time();
  if (until_sting_ > 0.0f) return;
  until_sting_ = sting_interval;
  play_sound_at(*ant->scene(), "sting", ant->position(), 0.7f);
}

bool Insect_Core::both_on_surface(const Object& enemy) const {
  return enemy.position().z > nest_region_z && ant->position().z > nest_region_z;
}

void Insect_Core::drain(Object& enemy) {
  const float amount = drain_per_second * frame_time();
  auto* brain = enemy.get_component<Ant_Brain>();
  if (brain && !enemy.get_component<Insect_Brain>()) {
    brain->health_level -= amount;
    if (brain->health_level <= 0.0f) {
      state_attack = 0;
      enemy_is_defeted = true;
      event_log(*ant->scene()).post("ant killed", enemy.name + " by " + ant->name);
      brain->Die();
    }
    return;
  }
  // The player's ant dies of it at its own next needs check.
  if (auto* player = enemy.get_component<Player_Brain>()) player->health_level -= amount;
}

}  // namespace fm
