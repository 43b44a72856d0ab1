#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/physics/physics_world_impl.h"

namespace fm {

// --- rays among grid-only solids ---------------------------------------------

void PhysicsWorld::Impl::cast(ClosestRay& ray) {
  world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
  ray.grid_hit = ray_through_grid(ray.m_rayFromWorld, ray.m_rayToWorld, ray.mask, ray);
}

// Tests the ray against the grid-only solids it passes near, through the
// same callback as Bullet's own ray test, so that the nearest of both is
// kept. Returns the id of the collider hit if one of these is nearest.
int PhysicsWorld::Impl::ray_through_grid(const btVector3& from, const btVector3& to, uint32_t mask,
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

// --- overlaps ----------------------------------------------------------------

bool PhysicsWorld::Impl::convex_overlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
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

}  // namespace fm
