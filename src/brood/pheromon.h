#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// A short-lived marker on the ground that tells ants where to go: at an
// object (a food source, an enemy), at a fixed point, or in a direction.
// Its trigger collider lets the ants' senses find it. The scene's
// MarkerClock ages it and removes it when `life_time` runs out.
class Pheromon : public Component {
 public:
  Ref<Object> targetObject;
  glm::vec3 pointer_static{0.0f};     // zero: not set
  glm::vec3 pointer_direction{0.0f};  // zero: not set
  float life_time = 60.0f;            // seconds left
  std::string info;                   // order text; every creator leaves it empty

  // The fixed point if one is set, else where the target object is now.
  // Callers make sure one of the two is set; with neither it is the origin.
  glm::vec3 get_pointer_pos() const;
  glm::vec3 getPointerDirection() const { return pointer_direction; }
  std::string get_order_info() const { return info; }
  // The marker's look comes from its template; kept for callers.
  void set_pheromon_color() {}

  void on_create() override;
  void on_destroy() override;

 private:
  friend class MarkerClock;
  static constexpr uint32_t not_aged = ~0u;
  uint32_t clock_slot_ = not_aged;  // its place in the MarkerClock
};

}  // namespace fm
