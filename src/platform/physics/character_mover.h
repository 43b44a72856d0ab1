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
  // Metres searched under the capsule for ground. A move across that would
  // leave nothing solid this far under it is the world's edge: the mover
  // slides along it or stays, and falls only where ground lies below.
  // 0: no edge, it walks off anywhere.
  float stay_over_ground = 0.0f;

  enum Contact : uint32_t { none = 0, sides = 1, above = 2, below = 4 };

  // Moves the object by `displacement` (world metres) as far as the world
  // lets it: sliding along walls, up gentle slopes and steps, and down onto
  // the ground below. Returns which sides touched something.
  uint32_t move(const glm::vec3& displacement);
  // Whether the last move ended standing on walkable ground.
  bool is_grounded() const { return grounded_; }
  // Whether the last move ended resting on something, walkable or not: a
  // body held up by a stone or a steep bank is not falling.
  bool is_supported() const { return supported_; }
  // The displacement the last move achieved, per second of the frame.
  glm::vec3 velocity() const { return velocity_; }
  // Whether ground lay under the capsule after the last move, within
  // `stay_over_ground` (always true without it): false only beyond the
  // world's edge or below all of its ground.
  bool is_over_ground() const { return over_ground_; }
  // Whether the last move was held back at the world's edge.
  bool was_held_at_edge() const { return held_at_edge_; }

  // How far the capsule, lifted by a step, could travel from where it
  // stands along `direction` before it meets something: `reach` if nothing.
  float free_distance(const glm::vec3& direction, float reach);

  ShapeDesc shape() const override;

 private:
  bool grounded_ = false;
  bool supported_ = false;
  bool over_ground_ = true;
  bool held_at_edge_ = false;
  glm::vec3 velocity_{0.0f};
};

}  // namespace fm
