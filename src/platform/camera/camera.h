#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/layers.h"

namespace fm {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 point_at(float distance) const { return origin + direction * distance; }
};

// A view into the world from its object's position, looking along the
// object's forward. Every shown camera draws, in order of `depth`; only the
// layers whose bit is set in `culling_mask` are drawn through it.
class Camera : public Component {
 public:
  float field_of_view = 60.0f;  // vertical, degrees
  float near_clip = 0.1f;       // metres
  float far_clip = 1000.0f;     // metres; nothing further away is drawn
  // Metres the view reaches beyond far_clip, set by a camera that climbs
  // high above the ground so that, looking down, it still sees the ground.
  float extra_reach = 0.0f;
  // Without the sky the camera's picture starts from `background`: the
  // nest view looks into the earth, not at the sky.
  bool draw_sky = true;
  glm::vec4 background{0.16f, 0.11f, 0.07f, 1.0f};
  uint32_t culling_mask = layers::all;
  int depth = 0;    // higher draws later, over lower ones
  bool fog = true;  // false: a map's camera, which sees far without the sky's fog
  // What the camera is there to show (a followed ant), if anything: grass
  // standing in the line of sight to it is thinned out.
  std::optional<glm::vec3> subject;

  // How far the camera sees: far_clip and its extra reach.
  float view_distance() const { return far_clip + (extra_reach > 0.0f ? extra_reach : 0.0f); }
  bool shows_layer(int layer) const { return (culling_mask & layers::bit(layer)) != 0; }
  void set_layer_shown(int layer, bool shown);

  // The screen the camera draws on (the window, or the test's screen).
  glm::vec2 screen_size() const;
  glm::mat4 view_matrix() const;
  glm::mat4 projection_matrix() const;
  glm::mat4 view_projection() const { return projection_matrix() * view_matrix(); }

  // Pixels from the bottom-left corner in x and y; z is the distance in
  // front of the camera along its forward (negative behind it).
  glm::vec3 world_to_screen(const glm::vec3& world) const;
  // The ray from the near plane through a screen point (pixels, bottom-left).
  Ray screen_point_to_ray(const glm::vec2& screen) const;
};

}  // namespace fm
