#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace fm {

// The animation controller of a creature: named bool and float parameters
// that game code writes and the renderer poses the model from. It also
// keeps the clocks a pose needs: the gait phase and, for every bool, a
// weight that eases towards it so poses blend instead of snapping.
class Animator : public Component {
 public:
  // Parameters every creature starts with ("Speed" 0, the bools false).
  Animator();

  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  void set_float(std::string_view name, float value);
  float get_float(std::string_view name) const;
  bool has_parameter(std::string_view name) const { return find(name) != nullptr; }

  // 0..1: how far the pose has turned towards the bool being true.
  float weight(std::string_view name) const;
  // Seconds since the bool last became true (large if it never did).
  float time_since_set(std::string_view name) const;
  // Step cycles walked so far; the fractional part is the place in a stride.
  float gait_phase() const { return gait_phase_; }
  // Seconds since creation, for idle motions (antennae, wing beats).
  float age() const { return age_; }

  // Advances the pose clocks by `seconds`; the per-frame tick calls it.
  void advance(float seconds);
  void tick() override;

 private:
  // 16 bytes: thousands of ants carry sixteen of these. The names of the
  // parameters every controller starts with are known by place; others
  // are kept in `other_names_`.
  struct Parameter {
    bool is_float = false;
    bool on = false;
    float value = 0.0f;
    float weight = 0.0f;
    float set_at = -1e6f;  // age() when the bool last became true
  };
  Parameter* find(std::string_view name);
  const Parameter* find(std::string_view name) const;
  Parameter& find_or_add(std::string_view name, bool is_float);
  std::string_view name_of(size_t index) const;

  std::vector<Parameter> parameters_;
  std::vector<std::string> other_names_;  // of the parameters after the first ones
  // Bools (of the first 64) whose weight has not yet reached its bool: an
  // ant walks with one or two of its sixteen on, and only those move.
  uint64_t easing_ = 0;
  float gait_phase_ = 0.0f;
  float age_ = 0.0f;
};

}  // namespace fm
