#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/bounds.h"
#include "platform/physics/world_link.h"

namespace fm {

class PhysicsWorld;
class RigidBody;

enum class ShapeKind { box, sphere, capsule, mesh, heightfield };

// Everything the physics world needs to build a collider's shape, in the
// collider's own units (before the object's scale).
struct ShapeDesc {
  ShapeKind kind = ShapeKind::sphere;
  glm::vec3 half_extents{0.5f};                      // box
  float radius = 0.5f;                               // sphere, capsule
  float height = 2.0f;                               // capsule, caps included
  int axis = 1;                                      // capsule: 0 x, 1 y, 2 z
  const std::vector<glm::vec3>* vertices = nullptr;  // mesh
  const std::vector<uint32_t>* indices = nullptr;    // mesh, three per triangle
  bool convex = false;                               // mesh: use its hull
  // heightfield: rows of samples along +x, one row per step along +z,
  // measured up from the shape's origin.
  const std::vector<float>* heights = nullptr;
  int columns = 0;
  int rows = 0;
  glm::vec3 sample_spacing{1.0f};  // x and z between samples; y scales heights
};

// Base of every collider. A collider takes part in the physics from its
// creation until its destruction, while it is enabled and its object is
// active. Solid colliders block rays, bodies and the character mover;
// triggers only report contacts (Component::on_trigger_enter) to both
// parties, once per overlap.
class Collider : public Component {
 public:
  bool is_trigger = false;
  glm::vec3 center{0.0f};  // offset of the shape from the object's origin, local units

  // The world-space box round the collider as it is placed now.
  Bounds bounds() const;
  // The rigid body on the collider's object, if any.
  RigidBody* attached_rigid_body() const;

  virtual ShapeDesc shape() const = 0;

  void on_create() override;
  void on_destroy() override;

 protected:
  // Subclasses call this after changing their shape at run time.
  void shape_changed();

 private:
  friend class PhysicsWorld;
  WorldLink<PhysicsWorld> link_;
};

}  // namespace fm
