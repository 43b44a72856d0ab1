#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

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

float largest(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

// --- shapes ------------------------------------------------------------------

bool PhysicsWorld::Impl::build_shape(Slot& s, const glm::vec3& scale, bool dynamic_body) {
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

// --- building and tearing down -----------------------------------------------

void PhysicsWorld::Impl::unbuild_bullet(Slot& s, bool wake_neighbours) {
  if (s.in_bullet && s.object) {
    if (wake_neighbours) wake_bodies_near(*s.object);
    world.removeCollisionObject(s.object.get());
    if (s.object->getActivationState() != ISLAND_SLEEPING) std::erase(awake_still, s.object->getUserIndex());
  }
  s.in_bullet = false;
  s.summoned = false;
  s.object.reset();
}

// --- grid-only solids in Bullet on demand ------------------------------------
//
// Thousands of ants walk where no body is: in Bullet's tree each of their
// moves costs a tree update. They live in the solids grid instead, and
// enter Bullet only where a body might meet them in the coming step, or
// the character mover sweeps; rays and overlap queries read the grid.

void PhysicsWorld::Impl::summon(int id) {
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

void PhysicsWorld::Impl::summon_within(const Bounds& box) {
  solids.query(solids.range_of(box), [&](const GridEntry& e) {
    const Slot& s = slots[size_t(e.id)];
    if (s.grid_only && s.aabb.overlaps(box)) summon(e.id);
  });
}

// Before a step: what a body may reach in it, with room for its speed.
void PhysicsWorld::Impl::summon_near_bodies(float fixed_step) {
  for (Tracked* t : dynamic_bodies) {
    if (!t->body) continue;
    const bool asleep = t->body->getActivationState() == ISLAND_SLEEPING;
    // Still asleep where it fell asleep, and at rest: its reach is the one kept.
    if (asleep && t->sleeper >= 0 && t->sleep_pose == t->body->getWorldTransform() &&
        t->body->getLinearVelocity().isZero()) {
      continue;
    }
    btVector3 lo, hi;
    t->body->getCollisionShape()->getAabb(t->body->getWorldTransform(), lo, hi);
    const float reach = 0.5f + 2.0f * fixed_step * t->body->getLinearVelocity().length();
    const Bounds box{to_glm(lo) - glm::vec3(reach), to_glm(hi) + glm::vec3(reach)};
    if (asleep) {
      summon_near_sleeper(*t, box);
    } else {
      forget_sleeper(*t);
      summon_within(box);
    }
  }
  summon_moved_near_sleepers();
  summon_kept_near_sleepers();
}

// Before a step, after summon_near_bodies: what nothing wanted since the
// last step leaves Bullet again.
void PhysicsWorld::Impl::dismiss_unwanted() {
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
void PhysicsWorld::Impl::wake_bodies_near(const btCollisionObject& object) {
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
void PhysicsWorld::Impl::add_still(Slot& s, bool is_ground) {
  const bool rides_on_body = s.object->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT;
  if (!rides_on_body) s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  world.addCollisionObject(s.object.get(), still_group, btBroadphaseProxy::AllFilter ^ still_group);
  if (!rides_on_body) s.object->forceActivationState(ISLAND_SLEEPING);
  s.in_bullet = true;
  if (is_ground) note_ground(s);
}

void PhysicsWorld::Impl::note_ground(const Slot& s) {
  if (const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle()) {
    lowest_ground = std::min(lowest_ground, proxy->m_aabbMin.y());
  }
}

// Moved by game code: awake and kinematic for the coming step, so that it
// wakes and pushes the bodies it runs into, as a moving thing should.
void PhysicsWorld::Impl::move_still(Slot& s, int id) {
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
void PhysicsWorld::Impl::settle_still() {
  for (int id : awake_still) {
    btCollisionObject* o = slots[size_t(id)].object.get();
    if (!o) continue;
    o->forceActivationState(ISLAND_SLEEPING);
  }
  awake_still.clear();
}

void PhysicsWorld::Impl::remove_body(Tracked& t) {
  forget_sleeper(t);
  if (t.body) world.removeRigidBody(t.body.get());
  t.body.reset();
  t.body_slot = -1;
  std::erase(dynamic_bodies, &t);
}

void PhysicsWorld::Impl::leave_grid(int id) {
  Slot& s = slots[size_t(id)];
  if (s.in_grid) contacts.remove(id);
  if (s.in_solids) solids.remove(id, s.cells);
  s.in_grid = false;
  s.in_solids = false;
}

// Keeps the pairs: a collider rebuilt in place (a new radius, a body
// switched to kinematic) goes on touching what it touched, without a
// second contact.
void PhysicsWorld::Impl::unbuild(int id) {
  Slot& s = slots[size_t(id)];
  leave_grid(id);
  unbuild_bullet(s);
  s.shape.reset();
  s.mesh.reset();
  s.built = false;
  s.failed = false;
}

void PhysicsWorld::Impl::rebuild(Tracked& t) {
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

void PhysicsWorld::Impl::make_body(Tracked& t, const glm::vec3& carried_velocity) {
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
void PhysicsWorld::Impl::place(Tracked& t) {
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

void PhysicsWorld::Impl::update_grid(int id) {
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
  if (s.grid_only && s.in_solids && !s.moved_near_sleepers) {
    s.moved_near_sleepers = true;
    moved_solids.push_back(id);
  }
  if (!s.query_dirty) {
    s.query_dirty = true;
    query_dirty.push_back(id);
  }
}

void PhysicsWorld::Impl::update_solids(Slot& s, const ContactEntry& contact) {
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

void PhysicsWorld::Impl::refresh(Tracked& t) {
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

void PhysicsWorld::Impl::check_body_flags() {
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

void PhysicsWorld::Impl::sync_moved() {
  // Refreshing may queue again (a rebuild reads placements); loop until still.
  while (!moved.empty()) {
    std::vector<Tracked*> batch;
    batch.swap(moved);
    for (Tracked* t : batch) refresh(*t);
  }
}

}  // namespace fm
