#include "platform/physics/character_mover.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace fm {

namespace {

struct SweepHit {
  bool hit = false;
  float fraction = 1.0f;
  glm::vec3 normal{0.0f};  // of the contact: on an edge it leans towards the capsule
  glm::vec3 point{0.0f};
};

// Sweeps and contact tests of the mover's capsule against the solid world,
// leaving out the mover itself and whatever does not take part.
class Sweeper {
 public:
  Sweeper(PhysicsWorld& world, const CharacterMover& self, float radius, float height)
      : physics_(world),
        world_(static_cast<btCollisionWorld*>(world.native_world())),
        self_(self),
        shape_(radius, std::max(height - 2.0f * radius, 0.0f)) {}

  SweepHit sweep(const glm::vec3& from, const glm::vec3& to) const {
    SweepHit out;
    if (glm::length(to - from) < 1e-6f) return out;
    struct Callback final : btCollisionWorld::ClosestConvexResultCallback {
      const Sweeper* sweeper;
      Callback(const btVector3& a, const btVector3& b, const Sweeper* s)
          : ClosestConvexResultCallback(a, b), sweeper(s) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return sweeper->counts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      }
    } callback(to_bt(from), to_bt(to), this);
    const btTransform a(btQuaternion::getIdentity(), to_bt(from));
    const btTransform b(btQuaternion::getIdentity(), to_bt(to));
    world_->convexSweepTest(&shape_, a, b, callback, 0.0f);
    if (!callback.hasHit()) return out;
    out.hit = true;
    out.fraction = callback.m_closestHitFraction;
    out.normal = glm::normalize(to_glm(callback.m_hitNormalWorld));
    out.point = to_glm(callback.m_hitPointWorld);
    return out;
  }

  // The normal of the surface just beyond a contact point, seen from the
  // capsule's axis: the top of a ledge whose edge it touches, the slope
  // itself on a slope. Null where nothing is close below.
  std::optional<glm::vec3> surface_below(const glm::vec3& point, const glm::vec3& axis) const {
    glm::vec3 toward{point.x - axis.x, 0.0f, point.z - axis.z};
    const float length = glm::length(toward);
    if (length > 1e-5f) toward *= 0.02f / length;
    const btVector3 from = to_bt(point + toward + glm::vec3(0, 0.05f, 0));
    const btVector3 to = to_bt(point + toward - glm::vec3(0, 0.1f, 0));
    const auto hit = first_hit(from, to);
    if (!hit) return std::nullopt;
    glm::vec3 n = glm::normalize(*hit);
    if (n.y < 0) n = -n;
    return n;
  }

  // Whether anything solid lies within `depth` under a point.
  bool solid_below(const glm::vec3& point, float depth) const {
    const btVector3 from = to_bt(point);
    const btVector3 to = to_bt(point - glm::vec3(0, depth, 0));
    return first_hit(from, to).has_value();
  }

  // The normal of the first surface the sweeper counts between two points.
  std::optional<glm::vec3> first_hit(const btVector3& from, const btVector3& to) const {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
      const Sweeper* sweeper;
      Callback(const btVector3& a, const btVector3& b, const Sweeper* s) : ClosestRayResultCallback(a, b), sweeper(s) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        return sweeper->counts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      }
    } callback(from, to, this);
    world_->rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    return to_glm(callback.m_hitNormalWorld);
  }

  // Pushes the capsule out of whatever it has sunk into; returns the push.
  glm::vec3 depenetrate(const glm::vec3& at) const {
    glm::vec3 push{0.0f};
    for (int round = 0; round < 4; ++round) {
      btCollisionObject probe;
      probe.setCollisionShape(const_cast<btCapsuleShape*>(&shape_));
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(at + push)));
      struct Deepest final : btCollisionWorld::ContactResultCallback {
        const Sweeper* sweeper;
        float depth = 0.0f;
        glm::vec3 normal{0.0f};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
          return sweeper->counts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
          if (p.getDistance() < depth) {
            depth = p.getDistance();
            // The normal is on B; it points towards A, our probe, when A is it.
            normal = to_glm(p.m_normalWorldOnB) * (a->getCollisionObject()->getUserIndex() == -1 ? 1.0f : -1.0f);
          }
          return 0;
        }
      } deepest;
      deepest.sweeper = this;
      probe.setUserIndex(-1);
      world_->contactTest(&probe, deepest);
      if (deepest.depth > -1e-4f) break;
      push += deepest.normal * (-deepest.depth + 1e-4f);
    }
    return push;
  }

 private:
  bool counts(const btCollisionObject* o) const {
    const Collider* c = physics_.collider_of_native(o);
    // What the mover's object carries (its children) moves with it and is
    // never in its way.
    return c && c != &self_ && !c->is_trigger && c->is_active_and_enabled() &&
           !c->object().is_same_or_descendant_of(self_.object());
  }

  PhysicsWorld& physics_;
  btCollisionWorld* world_;
  const CharacterMover& self_;
  btCapsuleShape shape_;
};

}  // namespace

ShapeDesc CharacterMover::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::capsule;
  d.radius = radius;
  d.height = height;
  d.axis = 1;
  return d;
}

uint32_t CharacterMover::move(const glm::vec3& displacement) {
  if (!object().scene() || !std::isfinite(displacement.x + displacement.y + displacement.z)) return none;
  PhysicsWorld& world = physics(scene());
  const float r = std::max(radius, 0.01f);
  const float h = std::max(height, 2.0f * r);
  const float skin = std::clamp(skin_width, 0.001f, r * 0.5f);
  {
    // Everything the sweeps below can reach: up by a step, along the move,
    // down by a step and the fall, with the capsule round each.
    const glm::vec3 at = object().position() + center;
    const float reach = glm::length(displacement) + 2.0f * std::max(step_offset, 0.0f) + skin + 0.1f;
    const glm::vec3 half{r + reach, 0.5f * h + reach, r + reach};
    world.bring_into_native(Bounds{at - half, at + half});
  }
  Sweeper sweeper(world, *this, r, h);
  const float walkable = std::cos(glm::radians(std::clamp(slope_limit, 0.0f, 90.0f)));
  const glm::vec3 start = object().position() + center;
  const glm::vec3 settled = start + sweeper.depenetrate(start);
  const bool was_grounded = grounded_;
  const glm::vec3 up{0, 1, 0};
  const glm::vec3 horizontal{displacement.x, 0.0f, displacement.z};
  const float rise = std::max(displacement.y, 0.0f);
  const float fall = std::max(-displacement.y, 0.0f);
  const bool walking = glm::length(horizontal) > 1e-6f;

  struct Outcome {
    glm::vec3 pos;
    uint32_t contact = none;
    bool grounded = false;
  };
  const auto walkable_at = [&](const SweepHit& hit, const glm::vec3& pos) {
    if (hit.normal.y < walkable) return false;
    const auto surface = sweeper.surface_below(hit.point, pos);
    return surface && surface->y >= walkable;
  };

  const auto attempt = [&](bool with_step, const glm::vec3& planned) {
    Outcome out{settled};
    glm::vec3& pos = out.pos;
    // Moves along `delta` until something is met, keeping the skin's gap.
    const auto advance = [&](const glm::vec3& delta) {
      SweepHit hit = sweeper.sweep(pos, pos + delta);
      const float length = glm::length(delta);
      if (!hit.hit) {
        pos += delta;
        return hit;
      }
      const float reach = hit.fraction * length;
      const float travelled = std::max(reach - skin, 0.0f);
      if (length > 0) pos += delta * (travelled / length);
      // Keep the skin's gap across the surface too: backing off along a
      // grazing motion leaves almost none, and a capsule in contact is hit
      // at once by every later sweep, even along the wall, and sticks there.
      const float gap = length > 0 ? (reach - travelled) * glm::dot(-delta / length, hit.normal) : 0.0f;
      if (gap < skin) pos += hit.normal * (skin - std::max(gap, 0.0f));
      return hit;
    };

    // 1. Lift by a step, so that low ledges pass under the capsule.
    float lifted = 0.0f;
    if (with_step) {
      const float before = pos.y;
      if (advance(up * step_offset).hit) out.contact |= above;
      lifted = pos.y - before;
    }
    if (rise > 0.0f && advance(up * rise).hit) out.contact |= above;

    // 2. Slide: walls take away the part of the motion into them; walkable
    // slopes turn it along themselves.
    glm::vec3 remaining = planned;
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-5f; ++i) {
      const glm::vec3 before = pos;
      SweepHit hit = advance(remaining);
      if (!hit.hit) break;
      remaining -= pos - before;
      if (walkable_at(hit, pos)) {
        remaining -= hit.normal * glm::dot(remaining, hit.normal);
        continue;
      }
      out.contact |= sides;
      glm::vec3 across{hit.normal.x, 0.0f, hit.normal.z};
      if (glm::length(across) > 1e-6f) {
        across = glm::normalize(across);
        remaining -= across * glm::dot(remaining, across);
      }
      // A rise that a walkable slope gave the motion stays: along a ramp's
      // side wall the mover goes on up the ramp instead of sticking in the
      // corner of floor and wall.
    }

    // 3. Down again by the lift and the fall asked for; when it stood on
    // ground before, follow the ground down a step as well.
    if (rise <= 0.0f) {
      const float snap = was_grounded ? step_offset : 0.0f;
      const float reach = lifted + fall + snap + skin;
      const glm::vec3 before = pos;
      SweepHit hit = sweeper.sweep(pos, pos - up * reach);
      if (hit.hit) {
        pos -= up * std::max(hit.fraction * reach - skin, 0.0f);
        out.contact |= below;
        out.grounded = walkable_at(hit, pos);
        // Ground found only by following it down: not where a fall ends.
        if (!out.grounded && hit.fraction * reach > lifted + fall + skin) pos = before - up * (lifted + fall);
      } else {
        pos = before - up * (lifted + fall);
      }
    }
    return out;
  };

  const auto walk = [&](const glm::vec3& across) {
    const bool stepping = glm::length(across) > 1e-6f && step_offset > 0.0f;
    Outcome out = attempt(stepping, across);
    if (!stepping) return out;
    // A step is only taken when it ends on ground and gets as far as the
    // flat move: lifted, the capsule may catch on a low rim (the mouth of a
    // narrower tunnel) that the flat move passes under.
    const Outcome flat = attempt(false, across);
    const auto across_of = [&](const Outcome& o) {
      return glm::length(glm::vec2(o.pos.x - settled.x, o.pos.z - settled.z));
    };
    const bool step_is_better = out.grounded && (!flat.grounded || across_of(out) + 1e-4f >= across_of(flat));
    return step_is_better ? out : flat;
  };
  const float depth = std::max(stay_over_ground, 0.0f);
  const auto over_ground = [&](const Outcome& o) { return depth <= 0.0f || sweeper.solid_below(o.pos, depth); };
  Outcome result = walk(horizontal);
  bool grounded_below = over_ground(result);
  held_at_edge_ = !grounded_below && walking;
  if (held_at_edge_) {
    // At the world's edge: along it if one axis of the move keeps ground
    // below, else no move across at all.
    for (const glm::vec3& along : {glm::vec3(horizontal.x, 0, 0), glm::vec3(0, 0, horizontal.z)}) {
      if (glm::length(along) < 1e-6f) continue;
      result = walk(along);
      grounded_below = over_ground(result);
      if (grounded_below) break;
    }
    if (!grounded_below) {
      result = walk(glm::vec3(0.0f));
      grounded_below = over_ground(result);
    }
  }
  over_ground_ = grounded_below;
  grounded_ = result.grounded;
  supported_ = result.grounded || (result.contact & below) != 0;
  // A crease of two surfaces can leave the capsule a little inside one of
  // them after the slide; no move ends there.
  const glm::vec3 pos = result.pos + sweeper.depenetrate(result.pos);
  const uint32_t contact = result.contact;

  const glm::vec3 moved = pos - start;
  const float dt = scene().clock().frame_time();
  velocity_ = dt > 0 ? moved / dt : glm::vec3(0.0f);
  object().set_position(pos - center);
  return contact;
}

float CharacterMover::free_distance(const glm::vec3& direction, float reach) {
  if (!object().scene() || !(reach > 0.0f) || !(glm::length(direction) > 1e-6f)) return 0.0f;
  PhysicsWorld& world = physics(scene());
  const float r = std::max(radius, 0.01f);
  const float h = std::max(height, 2.0f * r);
  const glm::vec3 from = object().position() + center + glm::vec3(0, std::max(step_offset, 0.0f), 0);
  const glm::vec3 to = from + glm::normalize(direction) * reach;
  const glm::vec3 half{r + reach, 0.5f * h + reach, r + reach};
  world.bring_into_native(Bounds{glm::min(from, to) - half, glm::max(from, to) + half});
  // Slimmer by half its skin, so that the wall it leans on along the way
  // does not count as in the way.
  const float skin = std::clamp(skin_width, 0.001f, r * 0.5f);
  Sweeper sweeper(world, *this, r - 0.5f * skin, h - std::max(step_offset, 0.0f));
  const SweepHit hit = sweeper.sweep(from, to);
  return hit.hit ? hit.fraction * reach : reach;
}

}  // namespace fm

using fm::CharacterMover;

using fm::in_range;
FM_COMPONENT(CharacterMover) {
  type.field("is_trigger", &CharacterMover::is_trigger).field("center", &CharacterMover::center, in_range(-1e6, 1e6));
  type.field("radius", &CharacterMover::radius, in_range(0, 1e4))
      .field("height", &CharacterMover::height, in_range(0, 1e4))
      .field("slope_limit", &CharacterMover::slope_limit, in_range(0, 90))
      .field("step_offset", &CharacterMover::step_offset, in_range(0, 1e4))
      .field("skin_width", &CharacterMover::skin_width, in_range(0, 1e4))
      .field("stay_over_ground", &CharacterMover::stay_over_ground, in_range(0, 1e5));
}
