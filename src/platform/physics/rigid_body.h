#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/physics/world_link.h"

namespace fm {

class PhysicsWorld;

// Makes the object's first solid collider a simulated body. A dynamic body
// falls under gravity and moves its object after each physics step; a
// kinematic one follows its object wherever game code puts it (parenting
// included) and pushes dynamic bodies aside. The flags may be switched at
// any time; the change applies at the next physics step.
class RigidBody : public Component {
 public:
  float mass = 1.0f;  // kg
  bool use_gravity = true;
  bool is_kinematic = false;
  float drag = 0.0f;  // linear damping, 0..1
  float angular_drag = 0.05f;
  // Off, a dynamic body meets only ground and walls, passing through other
  // bodies and ants: loose pieces dropped in one place then lie side by
  // side and rest one by one, where a heap that ants walk through would
  // stay awake as long as anything touches any piece of it.
  bool collides_with_bodies = true;

  glm::vec3 velocity() const;
  void set_velocity(const glm::vec3& v);
  // Adds an instant change of momentum (kg m/s) at the centre.
  void add_impulse(const glm::vec3& impulse);
  // A dynamic body that has come to rest sleeps: it costs the world nearly
  // nothing until something moves it, touches it or takes its ground away.
  bool is_sleeping() const;

  void on_create() override;
  void on_destroy() override;

 private:
  friend class PhysicsWorld;
  WorldLink<PhysicsWorld> link_;
};

}  // namespace fm
