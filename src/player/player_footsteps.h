#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Animator;
class Player_Brain;

// The player's ant's footsteps: a soft tick of earth each time its legs
// finish a stride on the ground, so that they come faster as it runs,
// slower as it tires, and stop when it stands or flies.
class Player_Footsteps : public Component {
 public:
  Ref<Player_Brain> brain;  // found at creation
  float volume = 0.25f;

  void on_create() override;
  void tick() override;

 private:
  bool on_the_ground() const;

  Ref<Animator> legs_;  // the shown body's: its gait phase counts the strides
  float last_phase_ = 0.0f;
};

}  // namespace fm
