#include "wildlife/insect_behaviour.h"

#include "colony/ant_brain.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "player/player_brain.h"

namespace fm {

FM_COMPONENT(Insect_Behaviour) { type.inherit<Ant_Behaviour>(); }

void Insect_Behaviour::Idle() { a->walk_around(); }

void Insect_Behaviour::walk_around_in_nest() {
  a->go_to(a->pick_nest_chamber(10.0f), 10.0f);
  Idle();
}

void Insect_Behaviour::Detect_enemy(Object* other) {
  if (!other) return;
  Ant_Brain& insect = *a;
  const bool player = other->get_component<Player_Brain>() != nullptr;
  // A busy insect still takes on an ant while look_for_pheromon is set; the player gets past this
  // test in any case.
  if (insect.is_busy() && !look_for_pheromon && !player) return;
  // An ant it has already killed is left alone, however it goes on.
  if (const auto* ant = other->get_component<Ant_Brain>(); ant && !player && ant->health_level <= 0.0f) return;
  insect.stop();
  insect.attack_enemy(other);
  Idle();
  event_log(scene()).post(player ? "insect attacked the player" : "insect attacked an ant",
                          insect.object().name + " on " + other->name);
}

void Insect_Behaviour::check_health_params() {
  // Blows of 0.1 add up in floats: four of them take 0.3 only to
  // -0.09999999, which must count as -0.1, or a fifth blow is needed.
  constexpr float rounding = 1e-5f;
  if (a->health_level <= -0.1f + rounding) a->Die();
}

}  // namespace fm
