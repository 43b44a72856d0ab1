#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_grid.h"
#include "platform/physics/id_set.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/trigger_grid.h"

namespace fm {

namespace {

// Bullet's collision filter group of solid colliders; queries of our own
// use a group that the near callback never pairs.
constexpr int solid_group = 1;
// Colliders without a body of their own (ground, walls, ants moved by game
// code) never need contacts among themselves: the broadphase keeps such
// pairs apart, so thousands of walking ants over the terrain cost Bullet
// nothing until a body comes near.
constexpr int still_group = 2;

uint64_t pair_key(int a, int b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

float largest(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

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
    uint64_t wanted_step = 0;     // the last step a body or the mover wanted it in Bullet
    CellRange cells;              // the columns it covers in the solids grid
    IdSet partners;               // the colliders it overlaps
    float sphere_radius = -1.0f;  // the radius if the shape is a sphere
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
  std::vector<const ContactEntry*> askers;  // the moved colliders of one object
  std::vector<const ContactEntry*> nearby;  // what the grid has near them
  std::vector<uint32_t> unit_ends;
  std::vector<int> found;
  std::vector<int> kept;
  std::vector<int> ray_candidates;
  btCollisionObject ray_probe;  // a grid-only solid's stand-in in Bullet's ray test

  explicit Impl(const PhysicsSettings& s) : settings(s), contacts(s.trigger_cell_size), solids(s.trigger_cell_size) {
    world.setGravity(to_bt(s.gravity));
    // Moved objects have their bounds brought up to date by place(); the
    // rest (sleeping bodies, ground, walls, ants standing still) keep theirs.
    world.setForceUpdateAllAabbs(false);
    // Thousands of ants move every step: their new pairs are looked for
    // once a step over the whole tree, not once per move.
    broadphase.m_deferedcollide = true;
    world.getPairCache()->setOverlapFilterCallback(&pair_filter);
  }

  ~Impl() {
    tearing_down = true;
    awake_still.clear();
    for (auto& [object, t] : tracked) object->set_placement_watcher(nullptr);
    for (Slot& s : slots) unbuild_bullet(s);
    for (auto& [object, t] : tracked) remove_body(t);
  }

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

  Tracked& track(Object& object) {
    auto [entry, made] = tracked.try_emplace(&object);
    Tracked& t = entry->second;
    if (made) {
      t.impl = this;
      t.serial = next_serial++ & 0x7fffffffu;
      t.object = &object;
      object.set_placement_watcher(&t);
    }
    return t;
  }

  void untrack_if_empty(Tracked& t) {
    if (!t.slots.empty() || t.body_component) return;
    std::erase(moved, &t);
    std::erase(dynamic_bodies, &t);
    std::erase(with_body, &t);
    t.object->set_placement_watcher(nullptr);
    tracked.erase(t.object);
  }

  // --- shapes ------------------------------------------------------------------

  bool build_shape(Slot& s, const glm::vec3& scale, bool dynamic_body) {
    const ShapeDesc d = s.collider->shape();
    const Object& o = s.collider->object();
    s.sphere_radius = -1.0f;
    s.capsule_radius = -1.0f;
    s.box_half = btVector3(-1, -1, -1);
    s.offset = to_bt(s.collider->center * scale);
    switch (d.kind) {
      case ShapeKind::box:
        s.box_half = to_bt(glm::max(glm::abs(d.half_extents * scale), glm::vec3(1e-4f)));
        s.shape = std::make_unique<btBoxShape>(s.box_half);
        break;
      case ShapeKind::sphere: {
        s.sphere_radius = std::max(std::abs(d.radius) * largest(scale), 1e-4f);
        s.shape = std::make_unique<btSphereShape>(s.sphere_radius);
        break;
      }
      case ShapeKind::capsule: {
        const int axis = std::clamp(d.axis, 0, 2);
        float across = 0.0f;
        for (int i = 0; i < 3; ++i) {
          if (i != axis) across = std::max(across, std::abs(scale[i]));
        }
        const float radius = std::max(std::abs(d.radius) * across, 1e-4f);
        const float cylinder = std::max(std::abs(d.height * scale[axis]) - 2.0f * radius, 0.0f);
        if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (axis == 1) s.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        s.capsule_radius = radius;
        s.capsule_axis = axis;
        s.capsule_half = cylinder * 0.5f;
        break;
      }
      case ShapeKind::mesh: {
        const size_t vertex_count = d.vertices ? d.vertices->size() : 0;
        const size_t index_count = d.indices ? d.indices->size() : 0;
        if (index_count < 3 || index_count % 3 != 0) {
          log_error("mesh collider on '", o.path(), "' has no triangles (", index_count,
                    " indices); it takes no part in the physics");
          return false;
        }
        for (uint32_t index : *d.indices) {
          if (index >= vertex_count) {
            log_error("mesh collider on '", o.path(), "': index ", index, " is past its ", vertex_count,
                      " vertices; it takes no part in the physics");
            return false;
          }
        }
        if (d.convex || dynamic_body) {
          auto hull = std::make_unique<btConvexHullShape>();
          for (const glm::vec3& v : *d.vertices) hull->addPoint(to_bt(v * scale), false);
          hull->recalcLocalAabb();
          s.shape = std::move(hull);
          break;
        }
        s.mesh = std::make_unique<MeshData>();
        MeshData& mesh = *s.mesh;
        for (const glm::vec3& v : *d.vertices) {
          const glm::vec3 p = v * scale;
          mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z});
        }
        mesh.indices.assign(d.indices->begin(), d.indices->end());
        mesh.array = std::make_unique<btTriangleIndexVertexArray>(int(mesh.indices.size() / 3), mesh.indices.data(),
                                                                  int(3 * sizeof(int)), int(vertex_count),
                                                                  mesh.vertices.data(), int(3 * sizeof(btScalar)));
        s.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.array.get(), true);
        break;
      }
      case ShapeKind::heightfield: {
        if (!d.heights || d.columns < 2 || d.rows < 2 || d.heights->size() < size_t(d.columns) * size_t(d.rows)) {
          log_error("heightfield collider on '", o.path(), "' has no samples (", d.columns, " x ", d.rows,
                    "); it takes no part in the physics");
          return false;
        }
        const auto [low, high] = std::minmax_element(d.heights->begin(), d.heights->end());
        const float min_height = *low;
        const float max_height = std::max(*high, *low + 1e-3f);
        auto field = std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, d.heights->data(), 1.0f, min_height,
                                                                 max_height, 1, PHY_FLOAT, false);
        const glm::vec3 spacing = d.sample_spacing * scale;
        field->setLocalScaling(to_bt(spacing));
        // Bullet centres the field on its bounds; ours starts at the origin.
        const glm::vec3 middle{float(d.columns - 1) * spacing.x * 0.5f, (min_height + max_height) * 0.5f * spacing.y,
                               float(d.rows - 1) * spacing.z * 0.5f};
        s.offset = to_bt(s.collider->center * scale + middle);
        s.shape = std::move(field);
        break;
      }
    }
    return true;
  }

  static bool is_primitive(const Slot& s) {
    const int type = s.shape ? s.shape->getShapeType() : -1;
    return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE ||
           type == CONVEX_HULL_SHAPE_PROXYTYPE;
  }

  // --- building and tearing down -------------------------------------------------

  void unbuild_bullet(Slot& s, bool wake_neighbours = true) {
    if (s.in_bullet && s.object) {
      if (wake_neighbours) wake_bodies_near(*s.object);
      world.removeCollisionObject(s.object.get());
      if (s.object->getActivationState() != ISLAND_SLEEPING) std::erase(awake_still, s.object->getUserIndex());
    }
    s.in_bullet = false;
    s.summoned = false;
    s.object.reset();
  }

  // --- grid-only solids in Bullet on demand -----------------------------------
  //
  // Thousands of ants walk where no body is: in Bullet's tree each of their
  // moves costs a tree update. They live in the solids grid instead, and
  // enter Bullet only where a body might meet them in the coming step, or
  // the character mover sweeps; rays and overlap queries read the grid.

  void summon(int id) {
    Slot& s = slots[size_t(id)];
    s.wanted_step = steps_taken;
    if (s.summoned || !s.built) return;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setUserIndex(id);
    s.object->setWorldTransform(s.world);
    add_still(s, false);  // noted as ground when first placed (update_grid)
    s.summoned = true;
    summoned.push_back(id);
    // Moved since the last step: it pushes what it runs into, as in place().
    if (s.query_dirty) move_still(s, id);
  }

  void summon_within(const Bounds& box) {
    solids.query(solids.range_of(box), [&](const GridEntry& e) {
      const Slot& s = slots[size_t(e.id)];
      if (s.grid_only && s.aabb.overlaps(box)) summon(e.id);
    });
  }

  // Before a step: what a body may reach in it, with room for its speed.
  void summon_near_bodies(float fixed_step) {
    for (Tracked* t : dynamic_bodies) {
      if (!t->body) continue;
      btVector3 lo, hi;
      t->body->getCollisionShape()->getAabb(t->body->getWorldTransform(), lo, hi);
      const float reach = 0.5f + 2.0f * fixed_step * t->body->getLinearVelocity().length();
      summon_within(Bounds{to_glm(lo) - glm::vec3(reach), to_glm(hi) + glm::vec3(reach)});
    }
  }

  // Before a step, after summon_near_bodies: what nothing wanted since the
  // last step leaves Bullet again.
  void dismiss_unwanted() {
    std::erase_if(summoned, [&](int id) {
      Slot& s = slots[size_t(id)];
      if (!s.summoned) return true;
      if (s.wanted_step >= steps_taken) return false;
      unbuild_bullet(s, false);
      return true;
    });
  }

  // Bodies resting on ground or a wall that goes away must fall: Bullet
  // does not wake them by itself.
  void wake_bodies_near(const btCollisionObject& object) {
    if (tearing_down) return;
    struct Wake final : btBroadphaseAabbCallback {
      bool process(const btBroadphaseProxy* proxy) override {
        if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject))) {
          if (!body->isStaticOrKinematicObject()) body->activate(true);
        }
        return true;
      }
    } wake;
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy) broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
  }

  // A collider without a body of its own is static to Bullet and asleep
  // while it stands still, so that pairs with sleeping bodies cost nothing.
  // (The other solid colliders of an object with a body ride along with it
  // and stay awake as before.)
  void add_still(Slot& s, bool is_ground = true) {
    const bool rides_on_body = s.object->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!rides_on_body)
      s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(s.object.get(), still_group, btBroadphaseProxy::AllFilter ^ still_group);
    if (!rides_on_body) s.object->forceActivationState(ISLAND_SLEEPING);
    s.in_bullet = true;
    if (is_ground) note_ground(s);
  }

  void note_ground(const Slot& s) {
    if (const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle()) {
      lowest_ground = std::min(lowest_ground, proxy->m_aabbMin.y());
    }
  }

  // Moved by game code: awake and kinematic for the coming step, so that it
  // wakes and pushes the bodies it runs into, as a moving thing should.
  void move_still(Slot& s, int id) {
    const bool asleep = s.object->getActivationState() == ISLAND_SLEEPING;
    if (asleep && !is_primitive(s)) wake_bodies_near(*s.object);  // what stood on the old place
    update_bounds(s, *s.object);
    if (!is_primitive(s)) note_ground(s);  // a moved wall; the many moving ants are left out
    if (!asleep) return;
    s.object->setCollisionFlags((s.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    s.object->forceActivationState(ACTIVE_TAG);
    awake_still.push_back(id);
  }

  // After a step: what game code did not move again sleeps.
  void settle_still() {
    for (int id : awake_still) {
      btCollisionObject* o = slots[size_t(id)].object.get();
      if (!o) continue;
      o->forceActivationState(ISLAND_SLEEPING);
    }
    awake_still.clear();
  }

  void remove_body(Tracked& t) {
    if (t.body) world.removeRigidBody(t.body.get());
    t.body.reset();
    t.body_slot = -1;
    std::erase(dynamic_bodies, &t);
  }

  void leave_grid(int id) {
    Slot& s = slots[size_t(id)];
    if (s.in_grid) contacts.remove(id);
    if (s.in_solids) solids.remove(id, s.cells);
    s.in_grid = false;
    s.in_solids = false;
  }

  // The collider takes no more part: its pairs end without a word.
  void drop_pairs(int id) {
    Slot& s = slots[size_t(id)];
    for (int partner : s.partners) slots[size_t(partner)].partners.erase(id);
    s.partners.clear();
    forget_contacts(id);
  }

  void forget_contacts(int id) {
    std::erase_if(touching, [id](uint64_t key) { return int(key >> 32) == id || int(uint32_t(key)) == id; });
  }

  // Keeps the pairs: a collider rebuilt in place (a new radius, a body
  // switched to kinematic) goes on touching what it touched, without a
  // second contact.
  void unbuild(int id) {
    Slot& s = slots[size_t(id)];
    leave_grid(id);
    unbuild_bullet(s);
    s.shape.reset();
    s.mesh.reset();
    s.built = false;
    s.failed = false;
  }

  void rebuild(Tracked& t) {
    t.needs_rebuild = false;
    glm::vec3 carried_velocity{0.0f};
    if (t.body && !t.body->kinematic) carried_velocity = to_glm(t.body->getLinearVelocity());
    remove_body(t);
    for (int id : t.slots) unbuild(id);
    Object& o = *t.object;
    if (!o.is_active_in_hierarchy()) {
      for (int id : t.slots) drop_pairs(id);
      return;
    }
    const glm::vec3 scale = o.lossy_scale();
    t.built_scale = scale;

    RigidBody* rb = t.body_component;
    const bool wants_body = rb && rb->is_active_and_enabled();
    const bool dynamic = wants_body && !rb->is_kinematic;
    for (int id : t.slots) {
      Slot& s = slots[size_t(id)];
      if (!s.collider->is_active_and_enabled()) {
        drop_pairs(id);
        continue;
      }
      const bool body_shape = wants_body && t.body_slot < 0 && !s.collider->is_trigger;
      if (!build_shape(s, scale, body_shape && dynamic)) {
        s.failed = true;
        drop_pairs(id);
        continue;
      }
      s.built = true;
      if (s.collider->is_trigger && !is_primitive(s)) {
        log_warning("trigger on '", o.path(),
                    "': mesh and ground triggers report no contacts; use a box, sphere or capsule");
      }
      if (body_shape && s.shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE &&
          s.shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) {
        t.body_slot = id;
        continue;
      }
      s.grid_only = !s.collider->is_trigger && !wants_body && is_primitive(s);
      if (!s.collider->is_trigger && !s.grid_only) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setUserIndex(id);
        if (wants_body) s.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      }
    }
    if (t.body_slot >= 0) make_body(t, carried_velocity);
    if (wants_body && t.body_slot < 0) {
      log_warning("rigid body on '", o.path(), "' has no solid collider that can move; it stays put");
    }
    place(t);
  }

  void make_body(Tracked& t, const glm::vec3& carried_velocity) {
    RigidBody& rb = *t.body_component;
    Slot& s = slots[size_t(t.body_slot)];
    const bool kinematic = rb.is_kinematic;
    const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) s.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.shape.get(), inertia);
    info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb.angular_drag, 0.0f, 1.0f);
    info.m_friction = 0.6f;
    // Entering Bullet anywhere but its own place would leave it pairs with
    // whatever stands at the origin.
    info.m_startWorldTransform = shifted(placement_of(*t.object), s.offset);
    t.body = std::make_unique<Body>(info);
    t.body->setUserIndex(t.body_slot);
    t.body->placed_pose = info.m_startWorldTransform;
    if (kinematic) {
      t.body->setCollisionFlags(t.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      t.body->setActivationState(DISABLE_DEACTIVATION);
    }
    t.body->kinematic = kinematic;
    t.body->gravity = rb.use_gravity;
    t.body->mass = rb.mass;
    t.body->drag = rb.drag;
    t.body->angular_drag = rb.angular_drag;
    world.addRigidBody(t.body.get(), solid_group, btBroadphaseProxy::AllFilter);
    // addRigidBody hands the body the world's gravity; ours decides.
    if (!rb.use_gravity) {
      t.body->setFlags(t.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      t.body->setGravity(btVector3(0, 0, 0));
    }
    if (!kinematic) {
      t.body->setLinearVelocity(to_bt(carried_velocity));
      dynamic_bodies.push_back(&t);
    }
  }

  // Puts the shapes where the object is now and notes that their trigger
  // contacts need another look.
  static btTransform placement_of(const Object& o) { return btTransform(to_bt(o.rotation()), to_bt(o.position())); }

  void place(Tracked& t) {
    Object& o = *t.object;
    o.watch_next_move();
    const btTransform pose = placement_of(o);
    for (int id : t.slots) {
      Slot& s = slots[size_t(id)];
      if (!s.built) continue;
      s.world = shifted(pose, s.offset);
      if (t.body && id == t.body_slot) {
        if (t.placed_by_body) {
          s.world = t.body->getWorldTransform();  // the step already moved it there
        } else {
          t.body->setWorldTransform(s.world);
          t.body->placed_pose = s.world;
          if (!t.body->kinematic) t.body->activate(true);
          update_bounds(s, *t.body);
        }
      } else if (s.object) {
        s.object->setWorldTransform(s.world);
        if (!s.in_bullet) {
          add_still(s);
        } else {
          move_still(s, id);
        }
      }
      update_grid(id);
    }
    t.placed_by_body = false;
  }

  void update_grid(int id) {
    Slot& s = slots[size_t(id)];
    if (!is_primitive(s)) {  // ground and walls are for bodies and rays only
      drop_pairs(id);
      return;
    }
    btVector3 lo, hi;
    s.shape->getAabb(s.world, lo, hi);
    s.aabb = Bounds{to_glm(lo), to_glm(hi)};
    const bool sphere = s.sphere_radius > 0;
    ContactEntry entry;
    entry.id = id;
    entry.center = sphere ? to_glm(s.world.getOrigin()) : s.aabb.center();
    entry.radius = sphere ? s.sphere_radius : glm::length(s.aabb.extents());
    entry.owner = s.owner->serial;
    entry.sphere = sphere;
    entry.trigger = s.collider->is_trigger;
    // Where a grid-only solid is first put, it counts as ground, as it
    // would entering Bullet (with Bullet's contact margin below).
    if (!s.in_grid && s.grid_only) lowest_ground = std::min(lowest_ground, lo.y() - gContactBreakingThreshold);
    contacts.set(entry, s.aabb);
    update_solids(s, entry);
    s.in_grid = true;
    if (!s.query_dirty) {
      s.query_dirty = true;
      query_dirty.push_back(id);
    }
  }

  void update_solids(Slot& s, const ContactEntry& contact) {
    const bool solid = !s.collider->is_trigger;
    const CellRange cells = solid ? solids.range_of(s.aabb) : CellRange{};
    if (s.in_solids && (!solid || !(cells == s.cells))) {
      solids.remove(contact.id, s.cells);
      s.in_solids = false;
    }
    s.cells = cells;
    if (!solid) return;
    GridEntry entry;
    entry.id = contact.id;
    entry.center = contact.center;
    entry.radius = contact.radius;
    entry.owner = contact.owner;
    entry.sphere = contact.sphere;
    if (s.in_solids) {
      solids.update(entry, cells);
    } else {
      solids.insert(entry, cells);
      s.in_solids = true;
    }
  }

  void refresh(Tracked& t) {
    t.queued = false;
    Object& o = *t.object;
    const bool active = o.is_active_in_hierarchy();
    bool built_any = t.body != nullptr;
    for (int id : t.slots) built_any = built_any || slots[size_t(id)].built || slots[size_t(id)].failed;
    bool rebuild_now = t.needs_rebuild || (active != built_any);
    if (!rebuild_now && active) {
      rebuild_now = o.lossy_scale() != t.built_scale;
      for (int id : t.slots) {
        const Slot& s = slots[size_t(id)];
        if ((s.built || s.failed) != s.collider->is_active_and_enabled()) rebuild_now = true;
      }
    }
    if (rebuild_now) {
      rebuild(t);
    } else if (active) {
      place(t);
    }
  }

  void check_body_flags() {
    for (Tracked* t : with_body) {
      RigidBody* rb = t->body_component;
      if (!rb) continue;
      const bool wants = rb->is_active_and_enabled();
      const bool changed = (wants != (t->body != nullptr) && (wants || t->body)) ||
                           (t->body && (rb->is_kinematic != t->body->kinematic || rb->use_gravity != t->body->gravity ||
                                        rb->mass != t->body->mass || rb->drag != t->body->drag ||
                                        rb->angular_drag != t->body->angular_drag));
      if (changed) {
        t->needs_rebuild = true;
        queue(*t);
      }
    }
  }

  void sync_moved() {
    // Refreshing may queue again (a rebuild reads placements); loop until still.
    while (!moved.empty()) {
      std::vector<Tracked*> batch;
      batch.swap(moved);
      for (Tracked* t : batch) refresh(*t);
    }
  }

  void remember_poses() {
    poses_before_step.resize(dynamic_bodies.size());
    for (size_t i = 0; i < dynamic_bodies.size(); ++i) {
      const Tracked* t = dynamic_bodies[i];
      if (t->body) poses_before_step[i] = t->body->getWorldTransform();
    }
  }

  // A body that the solver threw further in one step than the speed limit
  // allows goes back to where it was, at rest; one that is only too fast is
  // slowed down.
  void limit_speeds(float fixed_step) {
    const btScalar limit = settings.max_body_speed;
    const btScalar reach = 2.0f * limit * fixed_step;
    for (size_t i = 0; i < dynamic_bodies.size(); ++i) {
      btRigidBody* body = dynamic_bodies[i]->body.get();
      if (!body || !body->isActive()) continue;
      if (i < poses_before_step.size() &&
          (body->getWorldTransform().getOrigin() - poses_before_step[i].getOrigin()).length2() > reach * reach) {
        body->setWorldTransform(poses_before_step[i]);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        continue;
      }
      const btVector3 v = body->getLinearVelocity();
      if (v.length2() > limit * limit) body->setLinearVelocity(v * (limit / v.length()));
    }
  }

  // A body can still slip through a floor (a heap of stored food presses
  // one piece through the seam of two caves). Fallen below every ground, it
  // would fall for the rest of the game, awake and lost to its owners: it
  // goes back onto whatever lies below the place where game code last put
  // it, or, with no ground left there, waits asleep at that place.
  void bring_back_fallen() {
    if (lowest_ground == BT_LARGE_FLOAT) return;  // nothing stands still: no bottom to fall out of
    const btScalar bottom = lowest_ground - settings.fall_below_ground;
    for (Tracked* t : dynamic_bodies) {
      btRigidBody* body = t->body.get();
      if (!body || !body->isActive() || body->getWorldTransform().getOrigin().y() >= bottom) continue;
      const btVector3 at = body->getWorldTransform().getOrigin();
      log_warning("'", t->object->path(), "' fell out of the world at (", at.x(), ", ", at.y(), ", ", at.z(),
                  "); put back where it was put down");
      t->body->sleep_once_written = !put_back(*body, t->body->placed_pose);
    }
  }

  // Whether it found ground to lie on.
  bool put_back(btRigidBody& body, const btTransform& placed) {
    btVector3 low, high;
    body.getCollisionShape()->getAabb(btTransform(placed.getBasis()), low, high);
    const btVector3 from = placed.getOrigin();
    const btVector3 to = from - btVector3(0, settings.fall_below_ground, 0);
    // Ground, walls and other bodies bear it; an ant walking by does not.
    ClosestRay ground(from, to, this, layers::all & ~layers::bit(layers::ants));
    cast(ground);
    btTransform pose = placed;
    if (ground.hasHit()) pose.setOrigin(ground.m_hitPointWorld + btVector3(0, 0.01f - low.y(), 0));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    world.updateSingleAabb(&body);
    return ground.hasHit();
  }

  void write_back_bodies() {
    for (Tracked* t : dynamic_bodies) {
      if (!t->body || !t->body->isActive()) continue;
      const Slot& s = slots[size_t(t->body_slot)];
      const btTransform pose = unshifted(t->body->getWorldTransform(), s.offset);
      const bool was_queued = t->queued;
      t->object->set_position_and_rotation(to_glm(pose.getOrigin()), to_glm(pose.getRotation()));
      if (!was_queued && t->queued) t->placed_by_body = true;
      if (t->body->sleep_once_written) t->body->forceActivationState(ISLAND_SLEEPING);
      t->body->sleep_once_written = false;
    }
  }

  // --- rays among grid-only solids ----------------------------------------------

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

  void cast(ClosestRay& ray) {
    world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    ray.grid_hit = ray_through_grid(ray.m_rayFromWorld, ray.m_rayToWorld, ray.mask, ray);
  }

  // Tests the ray against the grid-only solids it passes near, through the
  // same callback as Bullet's own ray test, so that the nearest of both is
  // kept. Returns the id of the collider hit if one of these is nearest.
  int ray_through_grid(const btVector3& from, const btVector3& to, uint32_t mask,
                       btCollisionWorld::RayResultCallback& callback) {
    std::vector<int>& candidates = ray_candidates;
    candidates.clear();
    const glm::vec3 a = to_glm(from);
    const glm::vec3 along = to_glm(to) - a;
    const float length2 = glm::dot(along, along);
    solids.query_segment(a, a + along, [&](const GridEntry& e) {
      if (!slots[size_t(e.id)].grid_only) return;
      // The sphere round the shape against the segment first.
      const glm::vec3 to_centre = e.center - a;
      const float t = std::clamp(glm::dot(to_centre, along) / length2, 0.0f, 1.0f);
      const glm::vec3 off = to_centre - along * t;
      if (glm::dot(off, off) <= e.radius * e.radius) candidates.push_back(e.id);
    });
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    int nearest = -1;
    const btTransform ray_from(btQuaternion::getIdentity(), from);
    const btTransform ray_to(btQuaternion::getIdentity(), to);
    btCollisionObject& probe = ray_probe;
    for (int id : candidates) {
      const Slot& s = slots[size_t(id)];
      if (!s.built || !s.collider->is_active_and_enabled() || !(mask & layers::bit(s.collider->object().layer()))) {
        continue;
      }
      probe.setCollisionShape(s.shape.get());
      probe.setWorldTransform(s.world);
      probe.setUserIndex(id);
      const btScalar before = callback.m_closestHitFraction;
      btCollisionWorld::rayTestSingle(ray_from, ray_to, &probe, s.shape.get(), s.world, callback);
      if (callback.m_closestHitFraction < before) nearest = id;
    }
    return nearest;
  }

  // --- trigger contacts ----------------------------------------------------------

  static bool exact_overlap(const Slot& a, const Slot& b) {
    if (a.sphere_radius > 0 && b.sphere_radius > 0) {
      const float reach = a.sphere_radius + b.sphere_radius;
      return (a.world.getOrigin() - b.world.getOrigin()).length2() <= reach * reach;
    }
    if (a.sphere_radius > 0 && b.capsule_radius > 0) return sphere_meets_capsule(a, b);
    if (b.sphere_radius > 0 && a.capsule_radius > 0) return sphere_meets_capsule(b, a);
    if (a.sphere_radius > 0 && b.box_half.x() > 0) return sphere_meets_box(a, b);
    if (b.sphere_radius > 0 && a.box_half.x() > 0) return sphere_meets_box(b, a);
    return convex_overlap(static_cast<const btConvexShape*>(a.shape.get()), a.world,
                          static_cast<const btConvexShape*>(b.shape.get()), b.world);
  }

  // The senses are spheres and the ants capsules: the distance from the
  // sphere's centre to the capsule's core segment settles it.
  static bool sphere_meets_capsule(const Slot& sphere, const Slot& capsule) {
    const btVector3 axis = capsule.world.getBasis().getColumn(capsule.capsule_axis);
    const btVector3 to_centre = sphere.world.getOrigin() - capsule.world.getOrigin();
    const btScalar along = std::clamp(to_centre.dot(axis), -capsule.capsule_half, capsule.capsule_half);
    const btScalar reach = sphere.sphere_radius + capsule.capsule_radius;
    return (to_centre - axis * along).length2() <= reach * reach;
  }

  // Senses meet food and dirt pieces by the box's point nearest the centre.
  static bool sphere_meets_box(const Slot& sphere, const Slot& box) {
    const btVector3 local = box.world.invXform(sphere.world.getOrigin());
    const btVector3 nearest(std::clamp(local.x(), -box.box_half.x(), box.box_half.x()),
                            std::clamp(local.y(), -box.box_half.y(), box.box_half.y()),
                            std::clamp(local.z(), -box.box_half.z(), box.box_half.z()));
    return (local - nearest).length2() <= sphere.sphere_radius * sphere.sphere_radius;
  }

  static bool convex_overlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                             const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector detector(a, b, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    return result.m_hasResult && result.m_distance <= 1e-4f;
  }

  bool overlaps(const Slot& a, int id_b) const {
    const Slot& b = slots[size_t(id_b)];
    return a.aabb.overlaps(b.aabb) && exact_overlap(a, b);
  }

  // Each moved object asks once for what its moved colliders now overlap.
  // A pair of two moved objects is settled by the one that asks first; the
  // other keeps what that one found, so every pair is looked at once, and
  // the contact is reported as beginning by the first asker.
  void find_trigger_contacts() {
    std::vector<int> dirty;
    dirty.swap(query_dirty);
    for (int id : dirty) slots[size_t(id)].query_dirty = false;
    // An object's colliders are placed one after the other: they ask together.
    unit_ends.clear();
    for (size_t k = 0; k < dirty.size(); ++k) {
      if (k + 1 == dirty.size() || slots[size_t(dirty[k + 1])].owner != slots[size_t(dirty[k])].owner) {
        unit_ends.push_back(uint32_t(k + 1));
      }
    }
    const uint32_t first_turn = contacts.start_turns(unit_ends.size());
    size_t begin = 0;
    for (size_t u = 0; u < unit_ends.size(); ++u) {
      for (size_t k = begin; k < unit_ends[u]; ++k) contacts.set_turn(dirty[k], first_turn + uint32_t(u));
      begin = unit_ends[u];
    }
    contacts.build();
    begin = 0;
    for (size_t u = 0; u < unit_ends.size(); ++u) {
      ask_for_contacts(dirty.data() + begin, dirty.data() + unit_ends[u], first_turn + uint32_t(u));
      begin = unit_ends[u];
    }
  }

  // One object's moved colliders, in the order they moved.
  void ask_for_contacts(const int* first, const int* last, uint32_t turn) {
    askers.clear();
    Bounds box;
    for (const int* it = first; it != last; ++it) {
      const Slot& s = slots[size_t(*it)];
      if (!s.used || !s.in_grid) continue;
      if (!s.collider->is_active_and_enabled()) {
        found.clear();
        settle_partners(*it, turn, false);
        continue;
      }
      box = askers.empty() ? s.aabb : Bounds{glm::min(box.min, s.aabb.min), glm::max(box.max, s.aabb.max)};
      askers.push_back(&contacts.entry_of(*it));
    }
    if (askers.empty()) return;
    const uint32_t owner = askers.front()->owner;
    nearby.clear();
    contacts.gather(box, turn, owner, nearby);
    for (const ContactEntry* me : askers) {
      found.clear();
      // First test on what the grid holds: spheres round the shapes; the
      // exact one only where that is not already it.
      for (const ContactEntry* other : nearby) {
        const ContactEntry& e = *other;
        const float reach = me->radius + e.radius;
        const glm::vec3 d = e.center - me->center;
        if (!(me->trigger || e.trigger) || glm::dot(d, d) > reach * reach) continue;
        if ((me->sphere && e.sphere) || overlaps(slots[size_t(me->id)], e.id)) found.push_back(e.id);
      }
      if (found.size() > 1) {
        std::sort(found.begin(), found.end());
        // Over very sparse ground a bucket can hold columns far apart, whose
        // colliders may come twice.
        found.erase(std::unique(found.begin(), found.end()), found.end());
      }
      if (!found.empty() || !slots[size_t(me->id)].partners.empty()) settle_partners(me->id, turn, true);
    }
  }

  // With `found` (sorted) what the collider overlaps among those not
  // settled before this turn: pairs that began are told to both (unless
  // the other was disabled, which is not announced, so it is read here, for
  // new pairs only); pairs that ended are forgotten on both sides. One that
  // is disabled itself ends all its pairs.
  void settle_partners(int id, uint32_t turn, bool enabled) {
    Slot& s = slots[size_t(id)];
    bool skipped = false;
    for (int other : found) {
      if (s.partners.contains(other)) continue;
      if (!slots[size_t(other)].collider->is_active_and_enabled()) {
        skipped = true;
        continue;
      }
      slots[size_t(other)].partners.insert(id);
      trigger_events.emplace_back(id, other);
    }
    kept.clear();
    for (int other : s.partners) {
      if (std::binary_search(found.begin(), found.end(), other)) continue;
      if (enabled && contacts.had_turn_before(other, turn)) {
        kept.push_back(other);  // settled by the other's query
        continue;
      }
      slots[size_t(other)].partners.erase(id);
    }
    if (skipped) {
      std::erase_if(found, [&](int other) { return !slots[size_t(other)].partners.contains(id); });
    }
    if (!kept.empty()) {
      found.insert(found.end(), kept.begin(), kept.end());
      std::sort(found.begin(), found.end());
    }
    s.partners.assign(found.data(), found.data() + found.size());
  }

  // --- collision contacts --------------------------------------------------------

  struct CollisionEvent {
    int a, b;
    glm::vec3 point, normal_on_b;
  };

  std::vector<CollisionEvent> find_collisions() {
    std::vector<CollisionEvent> events;
    std::unordered_set<uint64_t> now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const int a = m->getBody0()->getUserIndex();
      const int b = m->getBody1()->getUserIndex();
      if (!takes_part(a) || !takes_part(b)) continue;
      const btManifoldPoint* deepest = &m->getContactPoint(0);
      for (int p = 1; p < m->getNumContacts(); ++p) {
        if (m->getContactPoint(p).getDistance() < deepest->getDistance()) deepest = &m->getContactPoint(p);
      }
      if (deepest->getDistance() > 0.01f) continue;
      const uint64_t key = pair_key(a, b);
      now.insert(key);
      if (!touching.contains(key)) {
        events.push_back({a, b, to_glm(deepest->getPositionWorldOnB()), to_glm(deepest->m_normalWorldOnB)});
      }
    }
    touching.swap(now);
    return events;
  }
};

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : settings_(settings), impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& physics(Scene& scene) { return scene.system<PhysicsWorld>(); }

size_t PhysicsWorld::collider_count() const { return impl_->used_slots; }

void* PhysicsWorld::native_world() { return &impl_->world; }

Collider* PhysicsWorld::collider_of_native(const void* collision_object) const {
  if (!collision_object) return nullptr;
  return impl_->collider_at(static_cast<const btCollisionObject*>(collision_object)->getUserIndex());
}

void PhysicsWorld::sync_moved() { impl_->sync_moved(); }

void PhysicsWorld::bring_into_native(const Bounds& box) {
  impl_->sync_moved();
  impl_->summon_within(box);
}

void PhysicsWorld::add(Collider& collider) {
  if (collider.link_.linked()) return;
  Impl& m = *impl_;
  int id;
  if (!m.free_slots.empty()) {
    id = m.free_slots.back();
    m.free_slots.pop_back();
  } else {
    id = int(m.slots.size());
    m.slots.emplace_back();
  }
  Impl::Slot& s = m.slots[size_t(id)];
  s = Impl::Slot{};
  s.collider = &collider;
  s.used = true;
  Impl::Tracked& t = m.track(collider.object());
  s.owner = &t;
  t.slots.push_back(id);
  t.needs_rebuild = true;
  m.queue(t);
  collider.link_.world = this;
  collider.link_.id = id;
  ++m.used_slots;
}

void PhysicsWorld::remove(Collider& collider) {
  if (collider.link_.world != this) return;
  Impl& m = *impl_;
  const int id = collider.link_.id;
  Impl::Slot& s = m.slots[size_t(id)];
  Impl::Tracked& t = *s.owner;
  const bool was_body_shape = t.body_slot == id;
  if (was_body_shape) m.remove_body(t);
  m.unbuild(id);
  m.drop_pairs(id);
  std::erase(t.slots, id);
  std::erase(m.query_dirty, id);
  s = Impl::Slot{};
  m.free_slots.push_back(id);
  --m.used_slots;
  collider.link_.reset();
  if (was_body_shape) {
    t.needs_rebuild = true;
    m.queue(t);
  }
  m.untrack_if_empty(t);
}

void PhysicsWorld::shape_changed(Collider& collider) {
  if (collider.link_.world != this) return;
  Impl::Tracked& t = *impl_->slots[size_t(collider.link_.id)].owner;
  t.needs_rebuild = true;
  impl_->queue(t);
}

void PhysicsWorld::add(RigidBody& body) {
  if (body.link_.linked()) return;
  Impl::Tracked& t = impl_->track(body.object());
  t.body_component = &body;
  if (std::find(impl_->with_body.begin(), impl_->with_body.end(), &t) == impl_->with_body.end()) {
    impl_->with_body.push_back(&t);
  }
  t.needs_rebuild = true;
  impl_->queue(t);
  body.link_.world = this;
}

void PhysicsWorld::remove(RigidBody& body) {
  if (body.link_.world != this) return;
  body.link_.reset();
  auto found = impl_->tracked.find(&body.object());
  if (found == impl_->tracked.end()) return;
  Impl::Tracked& t = found->second;
  if (t.body_component != &body) return;
  impl_->remove_body(t);
  t.body_component = nullptr;
  std::erase(impl_->with_body, &t);
  t.needs_rebuild = true;
  impl_->queue(t);
  impl_->untrack_if_empty(t);
}

void* PhysicsWorld::native_body(const RigidBody& body) const {
  auto found = impl_->tracked.find(&body.object());
  return found == impl_->tracked.end() ? nullptr : found->second.body.get();
}

glm::vec3 PhysicsWorld::velocity_of(const RigidBody& body) const {
  auto* b = static_cast<btRigidBody*>(native_body(body));
  return b ? to_glm(b->getLinearVelocity()) : glm::vec3(0.0f);
}

bool PhysicsWorld::is_sleeping(const RigidBody& body) const {
  const auto* b = static_cast<const btRigidBody*>(native_body(body));
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::set_velocity_of(RigidBody& body, const glm::vec3& v) {
  impl_->sync_moved();
  if (auto* b = static_cast<btRigidBody*>(native_body(body))) {
    b->setLinearVelocity(to_bt(v));
    b->activate(true);
  }
}

void PhysicsWorld::add_impulse_to(RigidBody& body, const glm::vec3& impulse) {
  impl_->sync_moved();
  if (auto* b = static_cast<btRigidBody*>(native_body(body))) {
    b->applyCentralImpulse(to_bt(impulse));
    b->activate(true);
  }
}

void PhysicsWorld::after_fixed_tick(float fixed_step) {
  Impl& m = *impl_;
  m.check_body_flags();
  m.sync_moved();
  m.summon_near_bodies(fixed_step);
  m.dismiss_unwanted();
  m.remember_poses();
  m.world.stepSimulation(fixed_step, 0, fixed_step);
  ++m.steps_taken;
  m.limit_speeds(fixed_step);
  m.bring_back_fallen();
  m.settle_still();
  m.write_back_bodies();
  m.sync_moved();
  m.find_trigger_contacts();
  const std::vector<Impl::CollisionEvent> collisions = m.find_collisions();

  // Delivery comes last: handlers may move, make and destroy things, which
  // the next step takes in.
  std::vector<std::pair<Collider*, Collider*>> enters;
  enters.reserve(m.trigger_events.size());
  for (auto [a, b] : m.trigger_events) enters.emplace_back(m.slots[size_t(a)].collider, m.slots[size_t(b)].collider);
  m.trigger_events.clear();
  for (auto [a, b] : enters) {
    a->object().send_trigger_enter(*b);
    b->object().send_trigger_enter(*a);
  }
  for (const Impl::CollisionEvent& e : collisions) {
    Collider* a = m.slots[size_t(e.a)].collider;
    Collider* b = m.slots[size_t(e.b)].collider;
    a->object().send_collision_enter(Collision{b, e.point, e.normal_on_b});
    b->object().send_collision_enter(Collision{a, e.point, -e.normal_on_b});
  }
}

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                            uint32_t mask) {
  const float length = glm::length(direction);
  if (!(length > 1e-6f) || !(max_distance > 0.0f) || !std::isfinite(length) || !std::isfinite(max_distance) ||
      !std::isfinite(origin.x + origin.y + origin.z)) {
    return std::nullopt;
  }
  impl_->sync_moved();
  const glm::vec3 unit = direction / length;
  const float reach = std::min(max_distance, 1.0e6f);
  const btVector3 from = to_bt(origin);
  const btVector3 to = to_bt(origin + unit * reach);

  Impl::ClosestRay callback(from, to, impl_.get(), mask);
  impl_->cast(callback);
  if (!callback.hasHit()) return std::nullopt;
  RayHit hit;
  hit.point = to_glm(callback.m_hitPointWorld);
  glm::vec3 normal = to_glm(callback.m_hitNormalWorld);
  if (glm::dot(normal, unit) > 0.0f) normal = -normal;  // a mesh seen from behind
  const float normal_length = glm::length(normal);
  hit.normal = normal_length > 0 ? normal / normal_length : -unit;
  hit.distance = callback.m_closestHitFraction * reach;
  hit.collider = callback.collider();
  return hit;
}

std::vector<Collider*> PhysicsWorld::overlap_box(const glm::vec3& center, const glm::vec3& half_size,
                                                 const glm::quat& rotation, uint32_t mask) {
  std::vector<Collider*> found;
  if (!(half_size.x > 0 && half_size.y > 0 && half_size.z > 0)) return found;
  Impl& m = *impl_;
  m.sync_moved();
  btBoxShape box(to_bt(half_size));
  const btTransform pose(to_bt(rotation), to_bt(center));
  const auto wanted = [mask](const Collider* c) {
    return c && c->is_active_and_enabled() && (mask & layers::bit(c->object().layer()));
  };

  // Solids: Bullet against every shape kind.
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(pose);
  probe.setUserIndex(-1);
  struct Collect final : btCollisionWorld::ContactResultCallback {
    const Impl* impl;
    std::unordered_set<int> ids;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const int id = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
      return impl->collider_at(id) && !impl->slots[size_t(id)].grid_only;
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      if (point.getDistance() > 0.0f) return 0;
      const int ia = a->getCollisionObject()->getUserIndex();
      const int ib = b->getCollisionObject()->getUserIndex();
      ids.insert(ia >= 0 ? ia : ib);
      return 0;
    }
  } collect;
  collect.impl = &m;
  m.world.contactTest(&probe, collect);

  // Grid-only solids and triggers: our grids and an exact convex test. The
  // solids join Bullet's finds, so that they come in the order they always did.
  btVector3 lo, hi;
  box.getAabb(pose, lo, hi);
  const Bounds bounds{to_glm(lo), to_glm(hi)};
  const auto overlaps_box = [&](const Impl::Slot& s) {
    return wanted(s.collider) && s.built && s.aabb.overlaps(bounds) &&
           Impl::convex_overlap(&box, pose, static_cast<const btConvexShape*>(s.shape.get()), s.world);
  };
  m.solids.query(m.solids.range_of(bounds), [&](const GridEntry& e) {
    if (m.slots[size_t(e.id)].grid_only && !collect.ids.contains(e.id) && overlaps_box(m.slots[size_t(e.id)])) {
      collect.ids.insert(e.id);
    }
  });
  for (int id : collect.ids) {
    if (Collider* c = m.collider_at(id); wanted(c)) found.push_back(c);
  }

  // The contact grid is laid out once a step: what moved since is read
  // from the moved list instead, so that a box query between steps costs
  // no new layout.
  std::vector<int> candidates;
  m.contacts.query(bounds, [&](const ContactEntry& e) {
    if (e.trigger && !m.slots[size_t(e.id)].query_dirty) candidates.push_back(e.id);
  });
  for (int id : m.query_dirty) {
    const Impl::Slot& s = m.slots[size_t(id)];
    if (s.in_grid && s.collider->is_trigger) candidates.push_back(id);
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (int id : candidates) {
    if (overlaps_box(m.slots[size_t(id)])) found.push_back(m.slots[size_t(id)].collider);
  }
  return found;
}

void PhysicsWorld::debug_draw(DebugDraw& out) const {
  const glm::vec4 solid{0.2f, 1.0f, 0.3f, 1.0f};
  const glm::vec4 trigger{1.0f, 0.9f, 0.2f, 1.0f};
  for (const Impl::Slot& s : impl_->slots) {
    if (!s.used || !s.built || !s.collider->is_active_and_enabled()) continue;
    const glm::vec4 colour = s.collider->is_trigger ? trigger : solid;
    btVector3 lo, hi;
    glm::vec3 half;
    btTransform pose = s.world;
    if (s.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      half = to_glm(static_cast<const btBoxShape*>(s.shape.get())->getHalfExtentsWithMargin());
    } else {
      s.shape->getAabb(s.world, lo, hi);
      half = to_glm((hi - lo) * 0.5f);
      pose = btTransform(btQuaternion::getIdentity(), (hi + lo) * 0.5f);
    }
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
      corner[i] = to_glm(pose * to_bt(local));
    }
    for (int i = 0; i < 8; ++i) {
      for (int bit : {1, 2, 4}) {
        if (!(i & bit)) out.line(corner[i], corner[i | bit], colour);
      }
    }
  }
}

}  // namespace fm
