#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

#include "platform/input/input.h"
#include "platform/ui/widget.h"

namespace fm {

// The on-screen stick of the touch controls: a finger or the mouse held
// on it moves the knob, and the input's joystick axis of its name reads
// the knob's offset (x right, y up, inside the unit circle). Untouched it
// reads exactly 0. Its handlers in the input are called every frame.
class Joystick : public Widget {
 public:
  Joystick() { size = {220.0f, 220.0f}; }
  Joystick(const Joystick& other) : Widget(other), axis_name(other.axis_name), knob_travel(other.knob_travel) {}

  std::string axis_name = "Joystick";
  float knob_travel = 0.5f;  // how far the knob goes, as a share of the widget's width

  glm::vec2 value() const { return value_; }
  bool is_held() const { return held_; }
  // Called by the interface system once a frame with the input.
  void update(Input& input);
  void on_destroy() override;

 private:
  void follow(Input& input, glm::vec2 position);
  glm::vec2 value_{0.0f};
  bool held_ = false;
  bool by_mouse_ = false;
  int64_t finger_ = 0;
  TouchPhase phase_ = TouchPhase::ended;
};

}  // namespace fm
