#include "platform/animation/animator.h"

#include <algorithm>
#include <bit>

#include "platform/content/type_builder.h"
#include "platform/core/scene.h"

namespace fm {

namespace {
// Bools of the ant controller, the wasp's and the wings'; names are the
// literals game code writes.
constexpr std::string_view known_bools[] = {"idle",    "walk",     "run",       "eat",     "attack",
                                            "attack0", "turnleft", "turnright", "hit",     "die",
                                            "launch",  "fly",      "fly2",      "takeoff", "landing"};
// Every controller starts with the known bools in this order and "Speed"
// after them, so the per-frame clocks can read them by place.
constexpr size_t index_of(std::string_view name) {
  for (size_t i = 0; i < std::size(known_bools); ++i) {
    if (known_bools[i] == name) return i;
  }
  return std::size(known_bools);
}
constexpr size_t walk_index = index_of("walk");
constexpr size_t run_index = index_of("run");
constexpr size_t turnleft_index = index_of("turnleft");
constexpr size_t turnright_index = index_of("turnright");
constexpr size_t speed_index = std::size(known_bools);
// Poses settle in about a sixth of a second.
constexpr float blend_rate = 6.0f;
// Strides per second at "Speed" 1.
constexpr float strides_per_speed = 3.0f;
}  // namespace

FM_COMPONENT(Animator) {}

Animator::Animator() {
  parameters_.reserve(speed_index + 1);
  for (std::string_view name : known_bools) find_or_add(name, false);
  find_or_add("Speed", true);
}

std::string_view Animator::name_of(size_t index) const {
  if (index < speed_index) return known_bools[index];
  if (index == speed_index) return "Speed";
  return other_names_[index - speed_index - 1];
}

Animator::Parameter* Animator::find(std::string_view name) {
  return const_cast<Parameter*>(static_cast<const Animator&>(*this).find(name));
}

const Animator::Parameter* Animator::find(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (name_of(i) == name) return &parameters_[i];
  }
  return nullptr;
}

Animator::Parameter& Animator::find_or_add(std::string_view name, bool is_float) {
  if (Parameter* found = find(name)) return *found;
  if (parameters_.size() > speed_index) other_names_.emplace_back(name);
  parameters_.push_back(Parameter{is_float});
  return parameters_.back();
}

void Animator::set_bool(std::string_view name, bool value) {
  Parameter& p = find_or_add(name, false);
  if (value && !p.on) p.set_at = age_;
  p.on = value;
  const size_t index = size_t(&p - parameters_.data());
  if (index < 64) easing_ |= uint64_t(1) << index;
}

bool Animator::get_bool(std::string_view name) const {
  const Parameter* p = find(name);
  return p && p->on;
}

void Animator::set_float(std::string_view name, float value) { find_or_add(name, true).value = value; }

float Animator::get_float(std::string_view name) const {
  const Parameter* p = find(name);
  return p ? p->value : 0.0f;
}

float Animator::weight(std::string_view name) const {
  const Parameter* p = find(name);
  return p ? p->weight : 0.0f;
}

float Animator::time_since_set(std::string_view name) const {
  const Parameter* p = find(name);
  return p ? age_ - p->set_at : 1e6f;
}

void Animator::advance(float seconds) {
  age_ += seconds;
  const float step = std::min(1.0f, seconds * blend_rate);
  // A weight that has reached its bool would not move again: only the
  // others are eased.
  const auto ease = [step](Parameter& p) {
    const float target = p.on ? 1.0f : 0.0f;
    p.weight += (target - p.weight) * step;
    return p.weight != target;
  };
  for (uint64_t left = easing_; left != 0; left &= left - 1) {
    const int index = std::countr_zero(left);
    Parameter& p = parameters_[size_t(index)];
    if (p.is_float || !ease(p)) easing_ &= ~(uint64_t(1) << index);
  }
  for (size_t i = 64; i < parameters_.size(); ++i) {
    if (!parameters_[i].is_float) ease(parameters_[i]);
  }
  // Turning on the spot and eating while walking still move the legs.
  const auto on = [this](size_t index) { return parameters_[index].on; };
  float stride = 0.0f;
  if (on(walk_index) || on(run_index)) stride = std::max(parameters_[speed_index].value, on(run_index) ? 1.4f : 0.7f);
  if (on(turnleft_index) || on(turnright_index)) stride = std::max(stride, 0.7f);
  gait_phase_ += seconds * stride * strides_per_speed;
  if (gait_phase_ > 1000.0f) gait_phase_ -= 1000.0f;
}

void Animator::tick() { advance(scene().clock().frame_time()); }

}  // namespace fm
