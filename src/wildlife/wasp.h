#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Animator;

// A wasp: an animated model with no behaviour in play. It shows what its
// animation controller plays. For whoever tunes the animations, a debug
// build has a harness: with `key_harness` on, holding 1 to 6 walks, takes
// off, attacks, lands, is hit or dies. Keys 1 to 4 are also the player's
// order shortcuts, so other builds leave the harness out and never tick a
// wasp.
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
