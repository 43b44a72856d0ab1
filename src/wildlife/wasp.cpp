#include "wildlife/wasp.h"

#include "platform/animation/animator.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace fm {

FM_COMPONENT(Wasp) { type.field("key_harness", &Wasp::key_harness); }

void Wasp::on_create() { wasp = object().get_component<Animator>(); }

#ifndef NDEBUG
void Wasp::set(const char* parameter, bool value) {
  if (Animator* a = wasp.get()) a->set_bool(parameter, value);
}

// Every held key applies its row each frame, in this order, and starts its
// routine anew; so a held key's end effects repeat while it is held.
void Wasp::tick() {
  if (!key_harness) return;
  const Input& input = scene().system<Input>();
  if (input.key(Key::num1)) {
    set("walk", true);
    set("takeoff", false);
    set("landing", false);
    set("idle", false);
  }
  // Later rows win: with 1 and 2 both held, walk ends the frame false and takeoff true.
  if (input.key(Key::num2)) {
    set("takeoff", true);
    set("walk", false);
    start_routine(fly());
  }
  if (input.key(Key::num3)) {
    set("attack", true);
    set("fly", false);
    start_routine(fly2());
  }
  if (input.key(Key::num4)) {
    set("landing", true);
    set("fly", false);
    start_routine(idle());
  }
  if (input.key(Key::num5)) {
    set("hit", true);
    set("fly", false);
    start_routine(fly2());
  }
  // No routine follows, so the die flag stays set.
  if (input.key(Key::num6)) {
    set("die", true);
    set("fly", false);
  }
}

Routine Wasp::fly() {
  co_await wait(1.1f);
  set("takeoff", false);
  set("attack", false);
  set("fly", true);
}

// Attack and hit share this ending, so it clears both flags without asking which key started it.
Routine Wasp::fly2() {
  co_await wait(0.3f);
  set("attack", false);
  set("hit", false);
  set("fly", true);
}

Routine Wasp::idle() {
  co_await wait(1.0f);
  set("landing", false);
  set("idle", true);
}
#endif

}  // namespace fm
