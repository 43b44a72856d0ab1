#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Animator;

// A wasp: an animated model with no behaviour in play. It shows what its
// animation controller plays. For whoever tunes the animations there is a
// harness: with `key_harness` on, holding 1 to 6 walks, takes off, attacks,
// lands, is hit or dies. It is off in the game's content, so the number
// keys stay the player's.
class Wasp : public Component {
 public:
  Ref<Animator> wasp;  // its own controller, found at creation
  bool key_harness = false;

  void on_create() override;
  void tick() override;

 private:
  void set(const char* parameter, bool value);
  Routine fly();
  Routine fly2();
  Routine idle();
};

}  // namespace fm
