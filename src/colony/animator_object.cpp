#include "colony/animator_object.h"

#include "platform/animation/animator.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(Animator_Object) {
  type.field("mesh", &Animator_Object::mesh)
      .field("animate_string", &Animator_Object::animate_string)
      .field("is_run", &Animator_Object::is_run)
      .operation("play", static_cast<void (Animator_Object::*)(const std::string&)>(&Animator_Object::play));
}

void Animator_Object::on_create() { ant = object().get_component_in_children<Animator>(); }

void Animator_Object::play(const std::string& name, float dt) {
  animate_string = name;
  perament = true;
  time_step = dt;
}

void Animator_Object::set(const char* parameter, bool value) {
  if (Animator* controller = ant.get()) controller->set_bool(parameter, value);
}

void Animator_Object::tick() {
  if (perament) {
    // The countdown does not look at the name, so an action written by other code while it runs is
    // also replaced by idle at the end.
    time_step -= scene().clock().delta_time();
    if (time_step <= 0.0f) {
      perament = false;
      animate_string = "idle";
    }
  }
  // The controller keeps its parameters between frames, so an action that
  // is already shown needs setting again only after an idle fallback moved
  // them; one-shot actions restart their fallback every frame.
  const bool shown = applied_ && animate_string == applied_action_ && is_run == applied_run_ && !idle_pose_set_;
  if (shown && !applied_falls_back_) return;
  applied_falls_back_ = apply(animate_string);
  applied_action_ = animate_string;
  applied_run_ = is_run;
  applied_ = true;
  idle_pose_set_ = false;
  if (applied_falls_back_) start_routine(idle_after_a_moment());
}

bool Animator_Object::apply(const std::string& action) {
  if (action == "idle") {
    set("idle", true);
    for (const char* p : {"walk", "run", "eat", "attack", "attack0"}) set(p, false);
  } else if (action == "walk") {
    set("walk", true);
    for (const char* p : {"idle", "run", "eat", "attack", "attack0"}) set(p, false);
    // is_run is part of the comparison in tick(), so changing it alone updates the speed.
    if (Animator* controller = ant.get()) controller->set_float("Speed", is_run ? 1.4f : 0.7f);
  } else if (action == "run") {
    set("run", true);
    for (const char* p : {"walk", "idle", "eat"}) set(p, false);
  } else if (action == "left") {
    set("turnleft", true);
    for (const char* p : {"turnright", "walk", "idle", "run", "eat"}) set(p, false);
    return true;
  } else if (action == "right") {
    set("turnright", true);
    for (const char* p : {"turnleft", "walk", "idle", "run", "eat"}) set(p, false);
    return true;
  } else if (action == "attack") {
    set("attack", true);
    for (const char* p : {"attack0", "idle", "run", "walk"}) set(p, false);
    return true;
  } else if (action == "eat_walk") {
    set("eat", true);
    set("idle", false);
    set("walk", true);
    set("run", false);
  } else if (action == "attack0") {
    set("attack0", true);
    for (const char* p : {"attack", "idle", "run", "walk"}) set(p, false);
    return true;
  } else if (action == "hit") {
    set("hit", true);
    for (const char* p : {"idle", "run", "walk"}) set(p, false);
    return true;
  } else if (action == "die") {
    set("die", true);
    for (const char* p : {"idle", "attack0", "attack", "run", "walk"}) set(p, false);
  } else if (action == "eat") {
    set("eat", true);
    for (const char* p : {"idle", "walk", "run"}) set(p, false);
  } else if (action == "lunch") {
    set("launch", true);
    set("idle", false);
    // The action is named "lunch" and its parameter "launch", the name idle_after_a_moment()
    // clears.
    return true;
  }
  // Lasting actions end up here, and so does an unknown name, which leaves the parameters as they
  // were.
  return false;
}

Routine Animator_Object::idle_after_a_moment() {
  co_await wait(0.5f);
  set("idle", true);
  for (const char* p : {"turnleft", "turnright", "walk", "attack", "attack0", "hit", "launch"}) set(p, false);
  // Makes the next tick apply the current action again. If "attack" gives way to "walk" within the
  // half second, the fallback started by the attack still clears walk afterwards; without the flag
  // the ant would keep the idle pose while walking.
  idle_pose_set_ = true;
}

}  // namespace fm
