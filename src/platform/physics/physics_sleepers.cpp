// Grid-only solids near sleeping bodies. A body that sleeps does not move,
// so the solids in its reach are looked up once as it falls asleep; after
// that only a solid that moved can come into a reach or leave it. Those
// near any sleeper are kept on one list, each once however many sleepers
// it is near, and summoned every step: a pile of stored food costs what
// lies round the pile, not what lies round each of its pieces.
#include "platform/physics/physics_world_impl.h"

namespace fm {

namespace {

bool same_box(const Bounds& a, const Bounds& b) { return a.min == b.min && a.max == b.max; }

}  // namespace

void PhysicsWorld::Impl::summon_near_sleeper(Tracked& t, const Bounds& reach) {
  if (t.sleeper >= 0 && same_box(t.sleep_reach, reach)) return;
  forget_sleeper(t);
  t.sleep_reach = reach;
  t.sleep_pose = t.body->getWorldTransform();
  solids.query(solids.range_of(reach), [&](const GridEntry& e) {
    const Slot& s = slots[size_t(e.id)];
    if (s.grid_only && s.aabb.overlaps(reach)) keep_near_sleepers(e.id);
  });
  if (free_sleepers.empty()) {
    t.sleeper = int(sleepers.size());
    sleepers.push_back(&t);
  } else {
    t.sleeper = free_sleepers.back();
    free_sleepers.pop_back();
    sleepers[size_t(t.sleeper)] = &t;
  }
  GridEntry entry;
  entry.id = t.sleeper;
  entry.center = reach.center();
  entry.radius = glm::length(reach.extents());
  sleeper_reaches.insert(entry, sleeper_reaches.range_of(reach));
}

void PhysicsWorld::Impl::keep_near_sleepers(int id) {
  Slot& s = slots[size_t(id)];
  if (s.near_at != not_near) return;
  s.near_at = uint32_t(near_sleepers.size());
  near_sleepers.push_back(id);
}

// Inside a pile many reaches share a column: the first that holds the
// solid settles it.
bool PhysicsWorld::Impl::near_a_sleeper(const Slot& s) const {
  return sleeper_reaches.any(sleeper_reaches.range_of(s.aabb),
                             [&](const GridEntry& e) { return sleepers[size_t(e.id)]->sleep_reach.overlaps(s.aabb); });
}

// The solids placed since the last step: those that came into a sleeper's
// reach join the list, those that left every reach leave it.
void PhysicsWorld::Impl::summon_moved_near_sleepers() {
  const bool any_sleeper = sleepers.size() > free_sleepers.size();
  for (int id : moved_solids) {
    Slot& s = slots[size_t(id)];
    s.moved_near_sleepers = false;
    if (!any_sleeper || !s.used || !s.grid_only || !s.in_solids) continue;
    if (near_a_sleeper(s)) {
      keep_near_sleepers(id);
    } else {
      s.near_at = not_near;
    }
  }
  moved_solids.clear();
}

// Summons what the list holds; what went, or is near no sleeper since one
// went, leaves it.
void PhysicsWorld::Impl::summon_kept_near_sleepers() {
  size_t staying = 0;
  for (size_t k = 0; k < near_sleepers.size(); ++k) {
    const int id = near_sleepers[k];
    Slot& s = slots[size_t(id)];
    if (s.near_at != k) continue;
    if (!s.used || !s.grid_only || !s.in_solids || (near_sleepers_stale && !near_a_sleeper(s))) {
      s.near_at = not_near;
      continue;
    }
    s.near_at = uint32_t(staying);
    near_sleepers[staying++] = id;
    summon(id);
  }
  near_sleepers.resize(staying);
  near_sleepers_stale = false;
}

void PhysicsWorld::Impl::forget_sleeper(Tracked& t) {
  if (t.sleeper < 0) return;
  sleeper_reaches.remove(t.sleeper, sleeper_reaches.range_of(t.sleep_reach));
  sleepers[size_t(t.sleeper)] = nullptr;
  free_sleepers.push_back(t.sleeper);
  t.sleeper = -1;
  near_sleepers_stale = !near_sleepers.empty();
}

}  // namespace fm
