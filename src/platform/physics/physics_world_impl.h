#pragma once
// The physics world's inside, shared by its sources and by nothing else:
// physics_world.cpp (the public API and the step), physics_bodies.cpp
// (shapes, bodies and their placement), physics_queries.cpp (rays and
// overlaps) and physics_contacts.cpp (trigger and collision contacts).
// What the hot paths call across those files (the pair filters, queue(),
// takes_part()) is defined here, so that it is still inlined.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/physics/bounds.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_grid.h"
#include "platform/physics/id_set.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/trigger_grid.h"

namespace fm {

struct PhysicsWorld::Impl {
  struct Tracked;

  // A triangle mesh's copy of its vertices and indices, which Bullet reads.
  struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
  };

  // The shape's placement from its object's (a shape is only ever shifted).
  static btTransform shifted(const btTransform& pose, const btVector3& offset) {
    return btTransform(pose.getBasis(), pose(offset));
  }
  static btTransform unshifted(const btTransform& pose, const btVector3& offset) {
    return btTransform(pose.getBasis(), pose(-offset));
  }
  static btTransform placement_of(const Object& o) { return btTransform(to_bt(o.rotation()), to_bt(o.position())); }

  static constexpr uint32_t not_near = ~0u;

  // One collider's state in the world.
  struct Slot {
    // What a trigger query reads comes first, in one or two cache lines.
    Collider* collider = nullptr;
    Tracked* owner = nullptr;
    bool used = false;
    bool in_grid = false;    // in the contact grid: a primitive shape, placed
    bool in_solids = false;  // a solid, in the solids grid as well
    bool query_dirty = false;
    bool built = false;   // a shape was made for the current placement and scale
    bool failed = false;  // the shape could not be made (logged once)
    bool in_bullet = false;
    // A solid primitive without a body (an ant's capsule, a wall block):
    // kept out of Bullet and answered from the solids grid, except while a
    // body or the character mover is near (`summoned`).
    bool grid_only = false;
    bool summoned = false;
    bool moved_near_sleepers = false;  // in `moved_solids`
    uint32_t near_at = not_near;       // its place in `near_sleepers` while near a sleeper
    uint64_t wanted_step = 0;          // the last step a body or the mover wanted it in Bullet
    CellRange cells;                   // the columns it covers in the solids grid
    IdSet partners;                    // the colliders it overlaps
    float sphere_radius = -1.0f;       // the radius if the shape is a sphere
    // A capsule's radius, its axis (0 x, 1 y, 2 z) and the half length of
    // its core segment, so capsules meet spheres without the general test.
    float capsule_radius = -1.0f;
    int capsule_axis = 1;
    float capsule_half = 0.0f;
    btVector3 box_half{-1, -1, -1};  // a box's half size, x negative for other shapes
    Bounds aabb;
    btTransform world = btTransform::getIdentity();
    btVector3 offset{0, 0, 0};  // of the shape from the object's placement, in its axes
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when not the shape of a rigid body
    std::unique_ptr<MeshData> mesh;
    // The step before which game code last brought the Bullet object's
    // bounds up to date (see World::updateAabbs).
    uint64_t bounds_step = ~uint64_t(0);
  };

  // A body with what was asked of it when it was made, so that a change is
  // seen, and where game code last put it: one that falls out of the world
  // goes back there. (Where it lay still may itself be outside a cave:
  // that is how it got out.) Only objects with a body pay for these.
  struct Body final : btRigidBody {
    using btRigidBody::btRigidBody;
    btTransform placed_pose = btTransform::getIdentity();
    bool kinematic = false;
    bool gravity = true;
    bool sleep_once_written = false;  // put back with no ground below
    float mass = 0.0f;
    float drag = 0.0f;
    float angular_drag = 0.0f;
  };

  // The physics' view of one scene object that carries colliders or a body.
  struct Tracked final : PlacementWatcher {
    Impl* impl = nullptr;
    Object* object = nullptr;
    uint32_t serial = 0;  // the object's number in the grids
    int body_slot = -1;
    std::vector<int> slots;
    RigidBody* body_component = nullptr;
    std::unique_ptr<Body> body;
    glm::vec3 built_scale{1.0f};
    bool queued = false;
    // The placement was written back from the body after a step: the body
    // is already there and must not be woken by its own move.
    bool placed_by_body = false;
    bool needs_rebuild = true;
    // While the body sleeps: where it reaches and its place among the
    // sleepers (-1 while awake).
    int sleeper = -1;
    Bounds sleep_reach;
    btTransform sleep_pose;

    void placement_changed(Object&) override { impl->queue(*this); }
  };

  // Pairs only what the game allows to touch: enabled colliders on active
  // objects. Disabling is read here rather than announced. Two things that
  // no step moves (ground, walls, carried pieces, ants) cannot push each
  // other, so their pair is left out: a carried piece over the terrain
  // would otherwise cost a triangle search every step.
  struct Dispatcher final : btCollisionDispatcher {
    Impl* impl;
    Dispatcher(btCollisionConfiguration* configuration, Impl* owner)
        : btCollisionDispatcher(configuration), impl(owner) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
      const int ia = a->getUserIndex();
      const int ib = b->getUserIndex();
      return impl->takes_part(ia) && impl->takes_part(ib) &&
             impl->slots[size_t(ia)].owner != impl->slots[size_t(ib)].owner && !impl->passes_through(a, ia, ib) &&
             !impl->passes_through(b, ib, ia) && btCollisionDispatcher::needsCollision(a, b);
    }
  };

  // Bodies that pass through each other get no pair at all, not just no
  // contact: Bullet joins everything paired into one island, which sleeps
  // only when all of it is still, so a store of food whose bounds touch
  // would wake whole with every piece dropped onto it.
  struct PairFilter final : btOverlapFilterCallback {
    const Impl* impl;
    explicit PairFilter(const Impl* owner) : impl(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
      const int ia = a->getUserIndex();
      const int ib = b->getUserIndex();
      if (!impl->collider_at(ia) || !impl->collider_at(ib)) return true;
      return !impl->passes_through(a, ia, ib) && !impl->passes_through(b, ib, ia);
    }
  };

  // At the start of a step Bullet brings the bounds of every awake object
  // up to date. What only game code moves (still colliders, kinematic
  // bodies) had its bounds brought up to date when it was placed, and
  // would get the same box again: a walking ant's capsule once, not twice.
  // Bodies that the solver moves are left to Bullet, whose box for them
  // also reaches ahead by their speed.
  struct World final : btDiscreteDynamicsWorld {
    Impl* impl;
    World(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c, Impl* owner)
        : btDiscreteDynamicsWorld(d, b, s, c), impl(owner) {}
    void updateAabbs() override {
      for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!o->isActive()) continue;
        if (o->isStaticOrKinematicObject() && impl->bounds_placed_this_step(o->getUserIndex())) continue;
        updateSingleAabb(o);
      }
    }
  };

  // The nearest collider on a layer of the mask between two points, found
  // in Bullet and among the grid-only solids.
  struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    const Impl* impl;
    uint32_t mask;
    int grid_hit = -1;  // the slot hit among the grid-only solids, if nearest
    ClosestRay(const btVector3& a, const btVector3& b, const Impl* m, uint32_t layer_mask)
        : ClosestRayResultCallback(a, b), impl(m), mask(layer_mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const Collider* c = impl->collider_at(o->getUserIndex());
      // Grid-only solids, summoned or not, are answered from the grid.
      return c && !impl->slots[size_t(o->getUserIndex())].grid_only && c->is_active_and_enabled() &&
             (mask & layers::bit(c->object().layer()));
    }
    Collider* collider() const {
      return impl->collider_at(grid_hit >= 0 ? grid_hit : m_collisionObject->getUserIndex());
    }
  };

  // A solid contact that began in the step, at the deepest point of its
  // pair's manifold.
  struct CollisionEvent {
    int a, b;
    glm::vec3 point, normal_on_b;
  };

  PhysicsSettings settings;
  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher{&configuration, this};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &configuration, this};
  PairFilter pair_filter{this};
  uint64_t steps_taken = 0;

  std::vector<Slot> slots;
  std::vector<int> free_slots;
  size_t used_slots = 0;
  std::unordered_map<Object*, Tracked> tracked;  // in the map's nodes, which never move
  std::vector<Tracked*> moved;
  std::vector<Tracked*> dynamic_bodies;
  std::vector<btTransform> poses_before_step;  // of `dynamic_bodies`, by index
  std::vector<Tracked*> with_body;             // objects with a RigidBody component
  std::vector<int> query_dirty;
  // Still colliders that game code moved since the last step. They take
  // part in that step awake (and wake the bodies they touch); afterwards
  // they go back to sleep, so that resting bodies beside them can sleep too.
  std::vector<int> awake_still;
  std::vector<int> summoned;  // grid-only solids now in Bullet
  // Sleeping bodies by where they reach: a sleeper stays put, so what can
  // newly come into its reach is only a solid that moved. A pile of stored
  // food then costs the same each step however high it grows.
  TriggerGrid sleeper_reaches;
  std::vector<Tracked*> sleepers;  // by sleeper index; null where freed
  std::vector<int> moved_solids;   // grid-only solids placed since the last step
  std::vector<int> free_sleepers;
  // The grid-only solids in some sleeper's reach, each once however many
  // sleepers it is near (see physics_sleepers.cpp); entries whose solid's
  // `near_at` is not their place are stale. After a sleeper went each is
  // looked at again (`near_sleepers_stale`).
  std::vector<int> near_sleepers;
  bool near_sleepers_stale = false;
  uint32_t next_serial = 0;
  // The lowest point of anything that stood still so far (ground, walls):
  // the bottom of the world.
  btScalar lowest_ground = BT_LARGE_FLOAT;
  bool tearing_down = false;
  ContactGrid contacts;                   // every collider that can have trigger contacts
  TriggerGrid solids;                     // solid primitives, for rays, box overlaps and summoning
  std::unordered_set<uint64_t> touching;  // solid pairs in contact after the last step
  std::vector<std::pair<int, int>> trigger_events;
  // The contact queries' working lists, kept for their memory.
  // The answers of each chunk of moved objects to the contact queries.
  static constexpr size_t objects_per_sense_chunk = 32;
  std::vector<std::vector<int>> sense_chunks;
  std::vector<uint32_t> unit_ends;
  std::vector<int> found;
  std::vector<int> kept;
  std::vector<int> ray_candidates;
  btCollisionObject ray_probe;  // a grid-only solid's stand-in in Bullet's ray test

  // --- small and often called: here, so that every source inlines them -------

  // A dynamic body that does not collide with bodies meets only ground and
  // walls: it passes through other bodies, carried ones too, and through
  // the ants that walk among stored food.
  bool passes_through(const btCollisionObject* o, int id, int other) const {
    if (o->isStaticOrKinematicObject()) return false;
    const RigidBody* body = slots[size_t(id)].owner->body_component;
    if (!body || body->collides_with_bodies) return false;
    const Tracked& them = *slots[size_t(other)].owner;
    return them.body_component || them.object->layer() == layers::ants;
  }
  Collider* collider_at(int id) const {
    return id >= 0 && size_t(id) < slots.size() && slots[size_t(id)].used ? slots[size_t(id)].collider : nullptr;
  }
  bool bounds_placed_this_step(int id) const {
    return id >= 0 && size_t(id) < slots.size() && slots[size_t(id)].bounds_step == steps_taken;
  }
  void update_bounds(Slot& s, btCollisionObject& o) {
    world.updateSingleAabb(&o);
    s.bounds_step = steps_taken;
  }
  bool takes_part(int id) const {
    Collider* c = collider_at(id);
    return c && c->is_active_and_enabled();
  }

  void queue(Tracked& t) {
    if (t.queued) return;
    t.queued = true;
    moved.push_back(&t);
  }

  static bool is_primitive(const Slot& s) {
    const int type = s.shape ? s.shape->getShapeType() : -1;
    return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE ||
           type == CONVEX_HULL_SHAPE_PROXYTYPE;
  }

  // --- the world, its objects and the step (physics_world.cpp) ---------------
  explicit Impl(const PhysicsSettings& s);
  ~Impl();
  Tracked& track(Object& object);
  void untrack_if_empty(Tracked& t);
  void remember_poses();
  void limit_speeds(float fixed_step);
  void bring_back_fallen();
  bool put_back(btRigidBody& body, const btTransform& placed);
  void write_back_bodies();

  // --- shapes, bodies and their placement (physics_bodies.cpp) ---------------
  // The `inline` ones here and below are called once per moved collider or
  // per pair, and only from the file that defines them, which inlines them
  // into those hot loops; a call from another file would not link.
  bool build_shape(Slot& s, const glm::vec3& scale, bool dynamic_body);
  void unbuild_bullet(Slot& s, bool wake_neighbours = true);
  void summon(int id);
  void summon_within(const Bounds& box);
  void summon_near_bodies(float fixed_step);
  void summon_near_sleeper(Tracked& t, const Bounds& reach);
  void summon_moved_near_sleepers();
  void summon_kept_near_sleepers();
  void keep_near_sleepers(int id);
  bool near_a_sleeper(const Slot& s) const;
  void forget_sleeper(Tracked& t);
  void dismiss_unwanted();
  void wake_bodies_near(const btCollisionObject& object);
  void add_still(Slot& s, bool is_ground = true);
  void note_ground(const Slot& s);
  void move_still(Slot& s, int id);
  void settle_still();
  void remove_body(Tracked& t);
  void leave_grid(int id);
  void unbuild(int id);
  void rebuild(Tracked& t);
  void make_body(Tracked& t, const glm::vec3& carried_velocity);
  void place(Tracked& t);
  inline void update_grid(int id);
  inline void update_solids(Slot& s, const ContactEntry& contact);
  inline void refresh(Tracked& t);
  void check_body_flags();
  void sync_moved();

  // --- rays and overlaps (physics_queries.cpp) -------------------------------
  void cast(ClosestRay& ray);
  int ray_through_grid(const btVector3& from, const btVector3& to, uint32_t mask,
                       btCollisionWorld::RayResultCallback& callback);
  static bool convex_overlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                             const btTransform& tb);

  // --- trigger and collision contacts (physics_contacts.cpp) -----------------
  void drop_pairs(int id);
  void forget_contacts(int id);
  static inline bool exact_overlap(const Slot& a, const Slot& b);
  static inline bool sphere_meets_capsule(const Slot& sphere, const Slot& capsule);
  static inline bool sphere_meets_box(const Slot& sphere, const Slot& box);
  inline bool overlaps(const Slot& a, int id_b) const;
  void find_trigger_contacts();
  void ask_for_contacts(const int* first, const int* last, uint32_t turn, std::vector<int>& answers) const;
  bool pairs_stay(const Slot& s, const std::vector<int>& now, uint32_t turn) const;
  void settle_answers(const std::vector<int>& answers);
  void settle_partners(int id, uint32_t turn, bool enabled);
  std::vector<CollisionEvent> find_collisions();
  void deliver_contacts(const std::vector<CollisionEvent>& collisions);
};

}  // namespace fm
