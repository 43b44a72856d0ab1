#include "platform/physics/rigid_body.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace fm {

void RigidBody::on_create() { physics(scene()).add(*this); }

void RigidBody::on_destroy() {
  // Goes through the link, not the scene, so a body whose link is empty, as in a fresh template
  // copy, is skipped.
  if (link_.world) link_.world->remove(*this);
}

glm::vec3 RigidBody::velocity() const { return link_.world ? link_.world->velocity_of(*this) : glm::vec3(0.0f); }

void RigidBody::set_velocity(const glm::vec3& v) {
  if (link_.world) link_.world->set_velocity_of(*this, v);
}

bool RigidBody::is_sleeping() const { return link_.world && link_.world->is_sleeping(*this); }

void RigidBody::add_impulse(const glm::vec3& impulse) {
  if (link_.world) link_.world->add_impulse_to(*this, impulse);
}

}  // namespace fm

using fm::RigidBody;

using fm::in_range;
FM_COMPONENT(RigidBody) {
  type.field("mass", &RigidBody::mass, in_range(0, 1e6))
      .field("use_gravity", &RigidBody::use_gravity)
      .field("is_kinematic", &RigidBody::is_kinematic)
      .field("drag", &RigidBody::drag, in_range(0, 1e4))
      .field("angular_drag", &RigidBody::angular_drag, in_range(0, 1e4))
      .field("collides_with_bodies", &RigidBody::collides_with_bodies);
}
