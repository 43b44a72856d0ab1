#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world_impl.h"

namespace fm {

PhysicsWorld::Impl::Impl(const PhysicsSettings& s)
    : settings(s), sleeper_reaches(s.trigger_cell_size), contacts(s.trigger_cell_size), solids(s.trigger_cell_size) {
  world.setGravity(to_bt(s.gravity));
  // Moved objects have their bounds brought up to date by place(); the
  // rest (sleeping bodies, ground, walls, ants standing still) keep theirs.
  world.setForceUpdateAllAabbs(false);
  // Thousands of ants move every step: their new pairs are looked for
  // once a step over the whole tree, not once per move.
  broadphase.m_deferedcollide = true;
  world.getPairCache()->setOverlapFilterCallback(&pair_filter);
}

PhysicsWorld::Impl::~Impl() {
  tearing_down = true;
  awake_still.clear();
  for (auto& [object, t] : tracked) object->set_placement_watcher(nullptr);
  for (Slot& s : slots) unbuild_bullet(s);
  for (auto& [object, t] : tracked) remove_body(t);
}

PhysicsWorld::Impl::Tracked& PhysicsWorld::Impl::track(Object& object) {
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

void PhysicsWorld::Impl::untrack_if_empty(Tracked& t) {
  if (!t.slots.empty() || t.body_component) return;
  // Only the lists it is on are searched: a marker that goes among
  // thousands of moving ants should not cost a look at each of them. It is
  // on `moved` while queued, among the dynamic bodies while it has a body,
  // and among those with a body while it has a body component (see
  // remove(RigidBody)).
  if (t.queued) std::erase(moved, &t);
  forget_sleeper(t);
  if (t.body) std::erase(dynamic_bodies, &t);
  t.object->set_placement_watcher(nullptr);
  tracked.erase(t.object);
}

// --- bodies before and after the solver --------------------------------------

void PhysicsWorld::Impl::remember_poses() {
  poses_before_step.resize(dynamic_bodies.size());
  for (size_t i = 0; i < dynamic_bodies.size(); ++i) {
    const Tracked* t = dynamic_bodies[i];
    if (t->body) poses_before_step[i] = t->body->getWorldTransform();
  }
}

// A body that the solver threw further in one step than the speed limit
// allows goes back to where it was, at rest; one that is only too fast is
// slowed down.
void PhysicsWorld::Impl::limit_speeds(float fixed_step) {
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
void PhysicsWorld::Impl::bring_back_fallen() {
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
bool PhysicsWorld::Impl::put_back(btRigidBody& body, const btTransform& placed) {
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

void PhysicsWorld::Impl::write_back_bodies() {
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
  if (s.query_dirty) std::erase(m.query_dirty, id);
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
  m.deliver_contacts(collisions);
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
