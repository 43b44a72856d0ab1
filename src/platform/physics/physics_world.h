#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/scene_system.h"
#include "platform/physics/bounds.h"
#include "platform/physics/debug_draw.h"
#include "platform/physics/ray_hit.h"

namespace fm {

class Collider;
class RigidBody;
class Scene;

// Settings of the physical world; content or tests may change them before
// the first collider is made.
struct PhysicsSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  // Edge of one column of the trigger-contact grid, in metres: about twice
  // the diameter of the common trigger (an ant's sense), which measured best.
  float trigger_cell_size = 4.0f;
  // No body in this world moves faster, metres per second (a fall from the
  // hill top is about 40). A body caught inside a solid or on the seam of two
  // floors can be handed a push of thousands; capped, it stays in the world.
  float max_body_speed = 60.0f;
  // A body this far below the lowest ground or wall has fallen out of the
  // world, metres.
  float fall_below_ground = 20.0f;
};

// The physical world of one scene (`scene.system<PhysicsWorld>()`). Solid
// colliders, rigid bodies, ray casts, overlap queries and the character
// mover run on Bullet; trigger contacts come from a grid of their own, so
// that thousands of moving senses among many still markers stay cheap.
//
// After each fixed tick the world takes in what game code moved, steps the
// bodies, then works out and delivers the contacts that began in this
// step. Pairs of colliders that both stood still are never tested again.
class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The nearest solid collider on the ray within `max_distance`, on a layer
  // of `mask`. A ray of no length or no direction hits nothing.
  std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                uint32_t mask = layers::default_raycast_mask);
  // Every collider on a layer of `mask` that overlaps the box (centre,
  // half size, rotation), triggers included.
  std::vector<Collider*> overlap_box(const glm::vec3& center, const glm::vec3& half_size,
                                     const glm::quat& rotation = glm::quat(1, 0, 0, 0), uint32_t mask = layers::all);

  // Wireframes of every collider taking part, for a debug view.
  void debug_draw(DebugDraw& out) const;

  const PhysicsSettings& settings() const { return settings_; }
  size_t collider_count() const;

  // --- for the engine layer's components -----------------------------------
  void add(Collider& collider);
  void remove(Collider& collider);
  void shape_changed(Collider& collider);
  void add(RigidBody& body);
  void remove(RigidBody& body);
  glm::vec3 velocity_of(const RigidBody& body) const;
  void set_velocity_of(RigidBody& body, const glm::vec3& v);
  void add_impulse_to(RigidBody& body, const glm::vec3& impulse);
  bool is_sleeping(const RigidBody& body) const;

  // The Bullet world, for the character mover and navigation inside the
  // engine layer (a btCollisionWorld*). Never for game code.
  void* native_world();
  // Brings every moved object's placement into Bullet now, so that a query
  // made between steps sees the world as game code left it.
  void sync_moved();
  Collider* collider_of_native(const void* collision_object) const;
  // Bodiless solid primitives (ants' capsules, wall blocks) are kept out of
  // the Bullet world; this puts those within `box` into it until after the
  // next step, for queries made on native_world() between steps.
  void bring_into_native(const Bounds& box);

  void after_fixed_tick(float fixed_step) override;

 private:
  struct Impl;
  void* native_body(const RigidBody& body) const;
  PhysicsSettings settings_;
  std::unique_ptr<Impl> impl_;
};

// The physics of the scene a component lives in.
PhysicsWorld& physics(Scene& scene);

}  // namespace fm
