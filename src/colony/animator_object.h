#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Animator;

// What a creature is doing, as an action name that game code writes into
// `animate_string`; once per frame it becomes bool parameters (and the
// walking "Speed") of the creature's animation controller. One-shot
// actions fall back to the idle pose half a second later.
class Animator_Object : public Component {
 public:
  Ref<Animator> ant;  // found at creation
  Ref<Object> mesh;
  std::string animate_string = "walk";
  float time_step = 0.0f;  // seconds left of a timed action
  bool perament = false;   // a timed action runs; it ends in "idle"
  bool is_run = false;     // walking shown at run speed

  void on_create() override;
  void play(const std::string& name) { animate_string = name; }
  void play(const std::string& name, float dt);
  void tick() override;

 private:
  // Returns whether the action falls back to idle.
  bool apply(const std::string& action);
  Routine idle_after_a_moment();
  void set(const char* parameter, bool value);

  std::string applied_action_;
  bool applied_run_ = false;
  bool applied_ = false;
  bool applied_falls_back_ = false;
  bool idle_pose_set_ = false;  // an idle fallback changed the parameters since
};

}  // namespace fm
