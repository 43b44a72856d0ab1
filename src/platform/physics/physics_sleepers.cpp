// Grid-only solids near sleeping bodies. A body that sleeps does not move,
// so the solids in its reach are looked up once as it falls asleep; after
// that only a solid that moved can come into the reach, and those are few
// beside a pile of stored food that lies in the solids grid beside them.
#include "platform/physics/physics_world_impl.h"

namespace fm {

namespace {

bool same_box(const Bounds& a, const Bounds& b) { return a.min == b.min && a.max == b.max; }

void remember(std::vector<int>& ids, int id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

void PhysicsWorld::Impl::summon_near_sleeper(Tracked& t, const Bounds& reach) {
  if (t.sleeper < 0 || !same_box(t.sleep_reach, reach)) {
    forget_sleeper(t);
    t.sleep_reach = reach;
    t.sleep_pose = t.body->getWorldTransform();
    solids.query(solids.range_of(reach), [&](const GridEntry& e) {
      const Slot& s = slots[size_t(e.id)];
      if (s.grid_only && s.aabb.overlaps(reach)) remember(t.sleep_near, e.id);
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
  summon_kept_near(t);
}

// What went, or moved out of the reach, is no longer wanted here.
void PhysicsWorld::Impl::summon_kept_near(Tracked& t) {
  std::erase_if(t.sleep_near, [&](int id) {
    const Slot& s = slots[size_t(id)];
    if (!s.used || !s.grid_only || !s.in_solids || !s.aabb.overlaps(t.sleep_reach)) return true;
    summon(id);
    return false;
  });
}

// The solids placed since the last step that came into a sleeper's reach.
void PhysicsWorld::Impl::summon_moved_near_sleepers() {
  const bool any_sleeper = sleepers.size() > free_sleepers.size();
  for (int id : moved_solids) {
    Slot& s = slots[size_t(id)];
    s.moved_near_sleepers = false;
    if (!any_sleeper || !s.used || !s.grid_only || !s.in_solids) continue;
    sleeper_reaches.query(sleeper_reaches.range_of(s.aabb), [&](const GridEntry& e) {
      Tracked& t = *sleepers[size_t(e.id)];
      if (!t.sleep_reach.overlaps(s.aabb)) return;
      summon(id);
      remember(t.sleep_near, id);
    });
  }
  moved_solids.clear();
}

void PhysicsWorld::Impl::forget_sleeper(Tracked& t) {
  if (t.sleeper < 0) return;
  sleeper_reaches.remove(t.sleeper, sleeper_reaches.range_of(t.sleep_reach));
  sleepers[size_t(t.sleeper)] = nullptr;
  free_sleepers.push_back(t.sleeper);
  t.sleeper = -1;
  t.sleep_near.clear();
}

}  // namespace fm
