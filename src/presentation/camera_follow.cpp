#include "presentation/camera_follow.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/camera/camera.h"
#include "platform/content/type_builder.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace fm {

FM_COMPONENT(CameraFollow) {
  type.field("target", &CameraFollow::target)
      .field("offsetPosition", &CameraFollow::offsetPosition)
      .field("offsetPositionSpace", &CameraFollow::offsetPositionSpace)
      .field("lookAt", &CameraFollow::lookAt)
      .field("x_rot", &CameraFollow::x_rot);
}

namespace {
// What the camera may pass through: triggers (senses, spawners), the
// colony's ants walking by and the markers on the ground.
constexpr uint32_t passable = layers::bit(layers::ants) | layers::bit(layers::pheromone);
constexpr int most_passes = 8;
}  // namespace

glm::vec3 CameraFollow::clear_of_solids(const Object& followed, glm::vec3 place) const {
  PhysicsWorld* world = scene().find_system<PhysicsWorld>();
  if (!world) return place;
  const glm::vec3 pivot = followed.position() + glm::vec3(0.0f, pivot_height, 0.0f);
  const glm::vec3 to_place = place - pivot;
  const float length = glm::length(to_place);
  if (length < 1e-4f) return place;
  const glm::vec3 direction = to_place / length;
  // The ray goes on past the camera by the clearance, so that a solid just
  // behind it also draws it in.
  float from = 0.0f;
  for (int pass = 0; pass < most_passes; ++pass) {
    const auto hit = world->raycast(pivot + direction * from, direction, length + clearance - from,
                                    layers::default_raycast_mask & ~passable);
    if (!hit || !hit->collider) return place;
    const Object& struck = hit->collider->object();
    if (hit->collider->is_trigger || struck.is_same_or_descendant_of(followed)) {
      from += hit->distance + 0.01f;
      continue;
    }
    // Never past the solid, and never back into the target itself.
    const float reach = from + hit->distance;
    return pivot + direction * std::max(reach - clearance, reach * 0.5f);
  }
  return place;
}

void CameraFollow::Refresh() {
  Object* followed = target.get();
  if (!followed) {
    log_warning("Missing target ref ! (CameraFollow on '" + object().name + "')");
    return;
  }
  const glm::vec3 place = offsetPositionSpace == target_local ? followed->transform_point(offsetPosition)
                                                              : followed->position() + offsetPosition;
  object().set_position(clear_of_solids(*followed, place));
  if (Camera* camera = object().get_component<Camera>())
    camera->subject = followed->position() + glm::vec3(0.0f, pivot_height, 0.0f);
  if (lookAt)
    object().look_at(followed->position());
  else
    object().set_rotation(followed->rotation() * euler_degrees({x_rot, 0.0f, 0.0f}));
}

}  // namespace fm
