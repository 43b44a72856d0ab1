#include "presentation/free_camera.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/camera/camera.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/terrain/terrain.h"

namespace fm {

namespace {
// Looking down from h metres the ground in view lies a few h away.
constexpr float reach_per_height = 3.0f;
constexpr float max_extra_reach = 1500.0f;
// Rising, the view bows towards the ground below by this many degrees per
// metre of height, down to bow_limit: from high up a level view would
// show the sky over a strip of distant meadow.
constexpr float bow_per_metre = 0.5f;
constexpr float bow_limit = 70.0f;

bool over(const Terrain& ground, const glm::vec3& p) {
  const glm::vec3 o = ground.origin();
  const glm::vec3 size = ground.size();
  // Height is ignored and the edges count as over the terrain.
  return p.x >= o.x && p.z >= o.z && p.x <= o.x + size.x && p.z <= o.z + size.z;
}
}  // namespace

FM_COMPONENT(FreeCamera) {
  type.field("speed", &FreeCamera::speed)
      .field("look_speed", &FreeCamera::look_speed)
      .field("clearance", &FreeCamera::clearance)
      .field("ceiling", &FreeCamera::ceiling);
}

void FreeCamera::on_create() { take_pose_of(object()); }

void FreeCamera::take_pose_of(const Object& other) {
  const glm::vec3 angles = other.euler_angles();
  pitch_ = angles.x > 180.0f ? angles.x - 360.0f : angles.x;
  yaw_ = angles.y;
  object().set_position_and_rotation(other.position(), other.rotation());
}

void FreeCamera::late_tick() {
  const Input& input = scene().system<Input>();
  const float dt = scene().clock().frame_time();
  if (input.mouse_button(3)) {
    yaw_ += input.axis("Mouse X") * look_speed;
    pitch_ = std::clamp(pitch_ - input.axis("Mouse Y") * look_speed, -85.0f, 85.0f);
    object().set_euler_angles({pitch_, yaw_, 0.0f});
  }
  glm::vec3 heading = object().forward();
  heading.y = 0.0f;
  if (glm::length(heading) > 1e-4f) heading = glm::normalize(heading);
  glm::vec3 move = heading * input.axis("Vertical") + object().right() * input.axis("Horizontal");
  if (input.key(Key::e)) move.y += 1.0f;
  if (input.key(Key::q)) move.y -= 1.0f;
  const float hurry = input.key(Key::left_shift) ? 4.0f : 1.0f;
  const glm::vec3 from = object().position();
  glm::vec3 to = from + allowed_step(from, move * speed * hurry * dt);
  // Over the terrain the camera stays above the grass, wherever it came from,
  // and below its ceiling.
  if (const Terrain* ground = scene().find_component<Terrain>(); ground && over(*ground, to)) {
    const float floor = ground->height_at(to);
    to.y = std::clamp(to.y, floor + clearance, std::max(floor + ceiling, from.y));
    if (input.key(Key::e)) bow_to(to.y - floor);
  }
  if (to != from) object().set_position(to);
  // High up, the view reaches as much further as it needs to see the
  // ground below, not only the sky over the fog.
  if (Camera* camera = object().get_component<Camera>()) {
    const auto below = physics(scene()).raycast(to, {0.0f, -1.0f, 0.0f}, max_extra_reach);
    camera->extra_reach = below ? std::min(reach_per_height * below->distance, max_extra_reach) : 0.0f;
  }
}

void FreeCamera::bow_to(float height) {
  const float bowed = std::min(height * bow_per_metre, bow_limit);
  if (pitch_ >= bowed) return;
  pitch_ = bowed;
  object().set_euler_angles({pitch_, yaw_, 0.0f});
}

glm::vec3 FreeCamera::allowed_step(const glm::vec3& from, const glm::vec3& step) const {
  const float length = glm::length(step);
  if (length < 1e-6f) return glm::vec3(0.0f);
  const auto hit = physics(scene()).raycast(from, step, length + clearance);
  if (!hit) return step;
  return step * (std::max(hit->distance - clearance, 0.0f) / length);
}

}  // namespace fm
