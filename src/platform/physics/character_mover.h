#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace fm {

// An upright capsule that game code walks through the world by
// displacements. It is a solid collider of its own (rays hit it, triggers
// meet it); the object's rotation and scale do not turn or size it.
class CharacterMover : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;        // end to end, caps included
  float slope_limit = 45.0f;  // degrees: steeper ground is a wall
  float step_offset = 0.3f;   // metres of ledge it climbs without a jump
  float skin_width = 0.02f;   // gap kept to surfaces, metres

  enum Contact : uint32_t { none = 0, sides = 1, above = 2, below = 4 };

  // Moves the object by `displacement` (world metres) as far as the world
  // lets it: sliding along walls, up gentle slopes and steps, and down onto
  // the ground below. Returns which sides touched something.
  uint32_t move(const glm::vec3& displacement);
  // Whether the last move ended standing on walkable ground.
  bool is_grounded() const { return grounded_; }
  // The displacement the last move achieved, per second of the frame.
  glm::vec3 velocity() const { return velocity_; }

  ShapeDesc shape() const override;

 private:
  bool grounded_ = false;
  glm::vec3 velocity_{0.0f};
};

}  // namespace fm
