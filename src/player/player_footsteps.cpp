#include "player/player_footsteps.h"

#include <cmath>

#include "colony/animator_object.h"
#include "platform/animation/animator.h"
#include "platform/audio/play_sound.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/character_mover.h"
#include "player/player_brain.h"
#include "player/player_movement.h"

namespace fm {

FM_COMPONENT(Player_Footsteps) { type.field("volume", &Player_Footsteps::volume, in_range(0, 1)); }

void Player_Footsteps::on_create() { brain = object().get_component<Player_Brain>(); }

void Player_Footsteps::tick() {
  const Animator_Object* body = brain ? brain->animator.get() : nullptr;
  Animator* legs = body ? body->ant.get() : nullptr;
  if (!legs) return;
  const float phase = legs->gait_phase();
  // A body changed, or the phase came round its end: no stride finished.
  const bool same_legs = legs_.get() == legs && phase >= last_phase_;
  legs_ = Ref<Animator>(legs);
  const bool stride_done = same_legs && std::floor(phase) > std::floor(last_phase_);
  last_phase_ = phase;
  if (stride_done && on_the_ground()) play_sound_at(scene(), "step", object().position(), volume);
}

bool Player_Footsteps::on_the_ground() const {
  const Player_Movement* movement = brain ? brain->mover.get() : nullptr;
  const CharacterMover* mover = movement ? movement->controller.get() : nullptr;
  return mover && (mover->is_grounded() || mover->is_supported());
}

}  // namespace fm
