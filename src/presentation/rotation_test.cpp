#include "presentation/rotation_test.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

namespace fm {

FM_COMPONENT(rotation_test) { type.field("angular_speed", &rotation_test::angular_speed); }

void rotation_test::tick() {
  const auto found = scene().system<PhysicsWorld>().raycast(object().position(), -object().up(), ray_length);
  hit = found.has_value();
  if (!found) return;
  surfaceNormal = found->normal;
  forwardRelativeToSurfaceNormal = glm::cross(object().right(), surfaceNormal);
  const glm::quat target = look_rotation(forwardRelativeToSurfaceNormal, surfaceNormal);
  // At speed 10 a frame time of 0.02 gives t = 0.2; the clamp keeps frame times above 0.1 from
  // overshooting.
  const float t = std::clamp(scene().clock().frame_time() * angular_speed, 0.0f, 1.0f);
  object().set_rotation(glm::slerp(object().rotation(), target, t));
}

}  // namespace fm
