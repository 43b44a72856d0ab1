#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Animator;

// A wasp: an animated model with no behaviour in play. It shows what its
// animation controller plays. For whoever tunes the animations, a debug
// build has a harness: with `key_harness` on, holding 1 to 6 walks, takes
// off, attacks, lands, is hit or dies. Other builds leave it out, and the
// wasp never ticks there, since 1 to 4 are the player's order shortcuts.
class Wasp : public Component {
 public:
  Ref<Animator> wasp;        // its own controller, found at creation
  bool key_harness = false;  // read by debug builds only

  void on_create() override;
#ifndef NDEBUG
  void tick() override;

 private:
  void set(const char* parameter, bool value);
  Routine fly();
  Routine fly2();
  Routine idle();
#endif
};

}  // namespace fm
