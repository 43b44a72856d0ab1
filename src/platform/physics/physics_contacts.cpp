#include <algorithm>
#include <unordered_set>

#include "platform/core/task_pool.h"
#include "platform/physics/physics_world_impl.h"

namespace fm {

namespace {

uint64_t pair_key(int a, int b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

}  // namespace

// The collider takes no more part: its pairs end without a word.
void PhysicsWorld::Impl::drop_pairs(int id) {
  Slot& s = slots[size_t(id)];
  for (int partner : s.partners) slots[size_t(partner)].partners.erase(id);
  s.partners.clear();
  forget_contacts(id);
}

void PhysicsWorld::Impl::forget_contacts(int id) {
  std::erase_if(touching, [id](uint64_t key) { return int(key >> 32) == id || int(uint32_t(key)) == id; });
}

// --- trigger contacts --------------------------------------------------------

bool PhysicsWorld::Impl::exact_overlap(const Slot& a, const Slot& b) {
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
bool PhysicsWorld::Impl::sphere_meets_capsule(const Slot& sphere, const Slot& capsule) {
  const btVector3 axis = capsule.world.getBasis().getColumn(capsule.capsule_axis);
  const btVector3 to_centre = sphere.world.getOrigin() - capsule.world.getOrigin();
  const btScalar along = std::clamp(to_centre.dot(axis), -capsule.capsule_half, capsule.capsule_half);
  const btScalar reach = sphere.sphere_radius + capsule.capsule_radius;
  return (to_centre - axis * along).length2() <= reach * reach;
}

// Senses meet food and dirt pieces by the box's point nearest the centre.
bool PhysicsWorld::Impl::sphere_meets_box(const Slot& sphere, const Slot& box) {
  const btVector3 local = box.world.invXform(sphere.world.getOrigin());
  const btVector3 nearest(std::clamp(local.x(), -box.box_half.x(), box.box_half.x()),
                          std::clamp(local.y(), -box.box_half.y(), box.box_half.y()),
                          std::clamp(local.z(), -box.box_half.z(), box.box_half.z()));
  return (local - nearest).length2() <= sphere.sphere_radius * sphere.sphere_radius;
}

bool PhysicsWorld::Impl::overlaps(const Slot& a, int id_b) const {
  const Slot& b = slots[size_t(id_b)];
  return a.aabb.overlaps(b.aabb) && exact_overlap(a, b);
}

// Each moved object asks once for what its moved colliders now overlap.
// A pair of two moved objects is settled by the one that asks first; the
// other keeps what that one found, so every pair is looked at once, and
// the contact is reported as beginning by the first asker.
//
// The asking only reads the grid and the shapes, so it runs in chunks of
// objects on the task pool, each chunk writing its own answers; the pairs
// are then settled from those answers in the objects' order, as one thread
// asking and settling in turn would have.
void PhysicsWorld::Impl::find_trigger_contacts() {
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
  const size_t chunks = TaskPool::chunks_of(unit_ends.size(), objects_per_sense_chunk);
  if (sense_chunks.size() < chunks) sense_chunks.resize(chunks);
  TaskPool::shared().for_each_chunk(chunks, [&](size_t c) {
    std::vector<int>& answers = sense_chunks[c];
    answers.clear();
    const size_t last = std::min(unit_ends.size(), (c + 1) * objects_per_sense_chunk);
    for (size_t u = c * objects_per_sense_chunk; u < last; ++u) {
      const size_t from = u == 0 ? 0 : unit_ends[u - 1];
      ask_for_contacts(dirty.data() + from, dirty.data() + unit_ends[u], first_turn + uint32_t(u), answers);
    }
  });
  for (size_t c = 0; c < chunks; ++c) settle_answers(sense_chunks[c]);
}

// One object's moved colliders, in the order they moved. For each an
// answer goes to `answers`: the collider, its turn, whether it takes part,
// and what it overlaps (sorted), as [id, turn, enabled, count, ids...].
void PhysicsWorld::Impl::ask_for_contacts(const int* first, const int* last, uint32_t turn,
                                          std::vector<int>& answers) const {
  thread_local std::vector<const ContactEntry*> askers;
  thread_local std::vector<const ContactEntry*> nearby;
  thread_local std::vector<int> overlapping;
  askers.clear();
  Bounds box;
  for (const int* it = first; it != last; ++it) {
    const Slot& s = slots[size_t(*it)];
    if (!s.used || !s.in_grid) continue;
    if (!s.collider->is_active_and_enabled()) {
      // No one pairs with a disabled collider: without pairs it has none to end.
      if (!s.partners.empty()) answers.insert(answers.end(), {*it, int(turn), 0, 0});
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
    overlapping.clear();
    // First test on what the grid holds: spheres round the shapes; the
    // exact one only where that is not already it.
    for (const ContactEntry* other : nearby) {
      const ContactEntry& e = *other;
      const float reach = me->radius + e.radius;
      const glm::vec3 d = e.center - me->center;
      if (!(me->trigger || e.trigger) || glm::dot(d, d) > reach * reach) continue;
      if ((me->sphere && e.sphere) || overlaps(slots[size_t(me->id)], e.id)) overlapping.push_back(e.id);
    }
    if (overlapping.size() > 1) {
      std::sort(overlapping.begin(), overlapping.end());
      // Over very sparse ground a bucket can hold columns far apart, whose
      // colliders may come twice.
      overlapping.erase(std::unique(overlapping.begin(), overlapping.end()), overlapping.end());
    }
    if (pairs_stay(slots[size_t(me->id)], overlapping, turn)) continue;
    answers.insert(answers.end(), {me->id, int(turn), 1, int(overlapping.size())});
    answers.insert(answers.end(), overlapping.begin(), overlapping.end());
  }
}

// Whether settling would leave the collider's pairs as they are: it
// overlaps (`now`, sorted) what it overlapped, and those it no longer
// finds were left out of its query for having asked before it this step,
// so that they settled the pair themselves. Only the settling of those
// earlier askers can change its pairs before its own turn, and only the
// pairs with themselves: the answer is the one settling would give. An ant
// walking along a trail keeps meeting the same few markers step after step.
bool PhysicsWorld::Impl::pairs_stay(const Slot& s, const std::vector<int>& now, uint32_t turn) const {
  size_t i = 0;
  for (int partner : s.partners) {
    if (i < now.size() && now[i] < partner) return false;  // a pair begins
    if (i < now.size() && now[i] == partner) {
      ++i;
      continue;
    }
    if (!contacts.had_turn_before(partner, turn)) return false;  // a pair ends
  }
  return i == now.size();
}

void PhysicsWorld::Impl::settle_answers(const std::vector<int>& answers) {
  for (size_t k = 0; k < answers.size();) {
    const int id = answers[k];
    const auto turn = uint32_t(answers[k + 1]);
    const bool enabled = answers[k + 2] != 0;
    const auto count = size_t(answers[k + 3]);
    found.assign(answers.begin() + std::ptrdiff_t(k + 4), answers.begin() + std::ptrdiff_t(k + 4 + count));
    k += 4 + count;
    if (!enabled || !found.empty() || !slots[size_t(id)].partners.empty()) settle_partners(id, turn, enabled);
  }
}

// With `found` (sorted) what the collider overlaps among those not
// settled before this turn: pairs that began are told to both (unless
// the other was disabled, which is not announced, so it is read here, for
// new pairs only); pairs that ended are forgotten on both sides. One that
// is disabled itself ends all its pairs.
void PhysicsWorld::Impl::settle_partners(int id, uint32_t turn, bool enabled) {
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

// --- collision contacts ------------------------------------------------------

std::vector<PhysicsWorld::Impl::CollisionEvent> PhysicsWorld::Impl::find_collisions() {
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

// Tells both parties of every contact that began in the step, triggers
// first. The last thing the step does (after_fixed_tick).
void PhysicsWorld::Impl::deliver_contacts(const std::vector<CollisionEvent>& collisions) {
  std::vector<std::pair<Collider*, Collider*>> enters;
  enters.reserve(trigger_events.size());
  for (auto [a, b] : trigger_events) enters.emplace_back(slots[size_t(a)].collider, slots[size_t(b)].collider);
  trigger_events.clear();
  for (auto [a, b] : enters) {
    a->object().send_trigger_enter(*b);
    b->object().send_trigger_enter(*a);
  }
  for (const CollisionEvent& e : collisions) {
    Collider* a = slots[size_t(e.a)].collider;
    Collider* b = slots[size_t(e.b)].collider;
    a->object().send_collision_enter(Collision{b, e.point, e.normal_on_b});
    b->object().send_collision_enter(Collision{a, e.point, -e.normal_on_b});
  }
}

}  // namespace fm
