#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace fm {

void Collider::on_create() { physics(scene()).add(*this); }

void Collider::on_destroy() {
  if (link_.world) link_.world->remove(*this);
}

void Collider::shape_changed() {
  if (link_.world) link_.world->shape_changed(*this);
}

RigidBody* Collider::attached_rigid_body() const { return object().get_component<RigidBody>(); }

Bounds Collider::bounds() const {
  // The local box of the shape, carried to the world through the object's
  // placement: exact for boxes, a fair fit for the rest.
  const ShapeDesc d = shape();
  glm::vec3 lo{0.0f}, hi{0.0f};
  switch (d.kind) {
    case ShapeKind::box:
      lo = -d.half_extents;
      hi = d.half_extents;
      break;
    case ShapeKind::sphere:
    case ShapeKind::capsule: {
      glm::vec3 half{d.radius};
      // A capsule shorter than its own width counts as a sphere: radius 0.5 and height 0.6 give
      // 0.5 along the axis, not 0.3. The clamp keeps the index inside the vector.
      if (d.kind == ShapeKind::capsule) half[std::clamp(d.axis, 0, 2)] = std::max(d.height * 0.5f, d.radius);
      if (d.kind == ShapeKind::sphere) {
        // The largest scale applies to all three axes of a sphere.
        const glm::vec3 s = glm::abs(object().lossy_scale());
        // Dividing by the scale cancels what transform_point applies below: radius 0.5 at scale
        // (1, 2, 4) gives half (2, 1, 0.5), which is 2 on each axis once scaled. The floor avoids
        // dividing by zero on a flattened axis.
        half = glm::vec3(d.radius * std::max({s.x, s.y, s.z})) / glm::max(s, glm::vec3(1e-6f));
      }
      lo = -half;
      hi = half;
      break;
    }
    case ShapeKind::mesh:
      // Without vertices the box shrinks to the single point at center.
      if (d.vertices && !d.vertices->empty()) {
        lo = hi = d.vertices->front();
        for (const glm::vec3& v : *d.vertices) {
          lo = glm::min(lo, v);
          hi = glm::max(hi, v);
        }
      }
      break;
    case ShapeKind::heightfield:
      if (d.heights && !d.heights->empty()) {
        const auto [low, high] = std::minmax_element(d.heights->begin(), d.heights->end());
        // Samples start at the shape's origin and run one way, so the box is not centred: 5
        // columns spaced 2 apart reach from 0 to 8.
        lo = {0.0f, *low * d.sample_spacing.y, 0.0f};
        hi = {float(std::max(d.columns - 1, 0)) * d.sample_spacing.x, *high * d.sample_spacing.y,
              float(std::max(d.rows - 1, 0)) * d.sample_spacing.z};
      }
      break;
  }
  lo += center;
  hi += center;
  // Starts inside out, so that the first corner sets both ends.
  Bounds out{glm::vec3(1e30f), glm::vec3(-1e30f)};
  // The bits of i pick the corner: 5 is high x, low y, high z. All eight are needed because a
  // rotation can make any of them the outermost.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const glm::vec3 p = object().transform_point(corner);
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::box;
  d.half_extents = size * 0.5f;
  return d;
}

ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::sphere;
  d.radius = radius;
  return d;
}

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::capsule;
  d.radius = radius;
  d.height = height;
  d.axis = direction;
  return d;
}

ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::mesh;
  // Points at the collider's own lists rather than copying them, so the description must not
  // outlive the collider.
  d.vertices = &vertices;
  d.indices = &indices;
  d.convex = convex;
  return d;
}

}  // namespace fm

using fm::BoxCollider;
using fm::CapsuleCollider;
using fm::MeshCollider;
using fm::SphereCollider;

using fm::in_range;
FM_COMPONENT(BoxCollider) {
  type.field("is_trigger", &BoxCollider::is_trigger).field("center", &BoxCollider::center, in_range(-1e6, 1e6));
  type.field("size", &BoxCollider::size, in_range(0, 1e5));
}

FM_COMPONENT(SphereCollider) {
  type.field("is_trigger", &SphereCollider::is_trigger).field("center", &SphereCollider::center, in_range(-1e6, 1e6));
  type.field("radius", &SphereCollider::radius, in_range(0, 1e4));
}

FM_COMPONENT(CapsuleCollider) {
  type.field("is_trigger", &CapsuleCollider::is_trigger).field("center", &CapsuleCollider::center, in_range(-1e6, 1e6));
  // The range of direction matches the axis numbers of ShapeDesc, 0 to 2 for x to z.
  type.field("radius", &CapsuleCollider::radius, in_range(0, 1e4))
      .field("height", &CapsuleCollider::height, in_range(0, 1e4))
      .field("direction", &CapsuleCollider::direction, in_range(0, 2));
}

FM_COMPONENT(MeshCollider) {
  type.field("is_trigger", &MeshCollider::is_trigger).field("center", &MeshCollider::center, in_range(-1e6, 1e6));
  type.field("vertices", &MeshCollider::vertices, in_range(-1e6, 1e6))
      .field("indices", &MeshCollider::indices)
      .field("convex", &MeshCollider::convex);
}
