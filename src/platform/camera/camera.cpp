#include "platform/camera/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/window/screen.h"

namespace fm {

FM_COMPONENT(Camera) {
  type.field("field_of_view", &Camera::field_of_view, in_range(1, 179))
      .field("near_clip", &Camera::near_clip, in_range(1e-4, 1e5))
      .field("far_clip", &Camera::far_clip, in_range(1e-3, 1e6))
      .field("draw_sky", &Camera::draw_sky)
      .field("background", &Camera::background)
      .field("culling_mask", &Camera::culling_mask)
      .field("depth", &Camera::depth)
      .field("fog", &Camera::fog);
}

void Camera::set_layer_shown(int layer, bool shown) {
  if (shown) {
    culling_mask |= layers::bit(layer);
  } else {
    culling_mask &= ~layers::bit(layer);
  }
}

glm::vec2 Camera::screen_size() const {
  // Without a scene or a Screen system, the default size stands in.
  const Screen* screen = object().scene() ? object().scene()->find_system<Screen>() : nullptr;
  return glm::vec2(screen ? screen->size() : Screen::default_size);
}

glm::mat4 Camera::view_matrix() const {
  // The world looks along +z; OpenGL's eye space looks along -z, so the
  // eye's z is flipped after the inverse placement (scale ignored).
  const glm::mat4 placement =
      glm::translate(glm::mat4(1.0f), object().position()) * glm::mat4_cast(object().rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

glm::mat4 Camera::projection_matrix() const {
  const glm::vec2 size = screen_size();
  const float fov = glm::clamp(field_of_view, 1.0f, 179.0f);
  const float near_plane = glm::max(near_clip, 1e-4f);
  const float far_plane = glm::max(view_distance(), near_plane * 1.01f);
  return glm::perspective(glm::radians(fov), size.x / size.y, near_plane, far_plane);
}

glm::vec3 Camera::world_to_screen(const glm::vec3& world) const {
  const glm::vec4 clip = view_projection() * glm::vec4(world, 1.0f);
  const float distance = glm::dot(world - object().position(), object().forward());
  // A point in the camera's own plane has w 0 and no place on the screen, so the division is
  // skipped. Behind the camera w is negative and x and y come out mirrored; callers must check the
  // sign of z.
  if (clip.w == 0.0f) return {0.0f, 0.0f, distance};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Maps -1..1 to pixels: 0.5 on a screen 800 wide becomes 0.75 * 800 = 600.
  const glm::vec2 screen = (ndc * 0.5f + 0.5f) * screen_size();
  return {screen.x, screen.y, distance};
}

Ray Camera::screen_point_to_ray(const glm::vec2& screen) const {
  const glm::vec2 ndc = screen / screen_size() * 2.0f - 1.0f;
  const glm::mat4 inverse = glm::inverse(view_projection());
  // In OpenGL's clip space, z -1 is the near plane and 1 the far plane; unprojecting a point on
  // each gives the ray. Both need the division by w to become world positions.
  glm::vec4 near_point = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 far_point = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  near_point /= near_point.w;
  far_point /= far_point.w;
  return Ray{glm::vec3(near_point), glm::normalize(glm::vec3(far_point - near_point))};
}

}  // namespace fm
