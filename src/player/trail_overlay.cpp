#include "player/trail_overlay.h"

#include <algorithm>
#include <string_view>

#include "brood/pheromon.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/graphics/ground_marks.h"
#include "platform/terrain/terrain.h"

namespace fm {

FM_COMPONENT(TrailOverlay) {
  type.field("shown", &TrailOverlay::shown)
      .field("food_trail_color", &TrailOverlay::food_trail_color)
      .field("alarm_color", &TrailOverlay::alarm_color)
      .field("player_marker_color", &TrailOverlay::player_marker_color)
      .field("full_life_time", &TrailOverlay::full_life_time, in_range(0.1, 1e6))
      .field("faintest", &TrailOverlay::faintest, in_range(0, 1))
      .operation("toggle", &TrailOverlay::toggle);
}

namespace {

// Within this height of the terrain a marker lies on it and follows its
// slope; elsewhere (the hill, the nest's floors) it lies level.
constexpr float on_terrain_tolerance = 0.6f;

glm::vec3 ground_up(const Terrain* terrain, const glm::vec3& at) {
  if (!terrain || terrain->empty()) return {0.0f, 1.0f, 0.0f};
  if (std::abs(terrain->height_at(at) - at.y) > on_terrain_tolerance) return {0.0f, 1.0f, 0.0f};
  const glm::vec3 size = terrain->size();
  const glm::vec3 origin = terrain->origin();
  return terrain->interpolated_normal((at.x - origin.x) / size.x, (at.z - origin.z) / size.z);
}

const Terrain* surface_terrain(Scene& scene) {
  for (Terrain* terrain : scene.find_components<Terrain>())
    if (terrain->enabled && !terrain->empty()) return terrain;
  return nullptr;
}

}  // namespace

void TrailOverlay::toggle() {
  shown = !shown;
  if (!shown) {
    if (auto* marks = object().get_component<GroundMarks>()) marks->marks.clear();
  }
  event_log(scene()).post(shown ? "trail map shown" : "trail map hidden");
}

MarkerKind TrailOverlay::kind_of(const Pheromon& marker) {
  // Ants lay their markers about a thing (the food they came from, the
  // enemy they met); only the player lays them towards a point or a heading.
  if (!marker.targetObject) return MarkerKind::player_marker;
  constexpr std::string_view alarm = "Pheromon alarm";
  return std::string_view(marker.object().name).substr(0, alarm.size()) == alarm ? MarkerKind::alarm
                                                                                 : MarkerKind::food_trail;
}

GroundMark TrailOverlay::mark_for(const Pheromon& marker) const {
  GroundMark mark;
  mark.position = marker.object().position();
  const glm::vec3 static_point = marker.pointer_static;
  if (marker.targetObject || glm::dot(static_point, static_point) >= 1e-10f)
    mark.direction = marker.get_pointer_pos() - mark.position;
  else
    mark.direction = marker.getPointerDirection();
  switch (kind_of(marker)) {
    case MarkerKind::food_trail:
      mark.color = food_trail_color;
      break;
    case MarkerKind::alarm:
      mark.color = alarm_color;
      break;
    case MarkerKind::player_marker:
      mark.color = player_marker_color;
      break;
  }
  mark.color.w *= std::clamp(marker.life_time / full_life_time, faintest, 1.0f);
  return mark;
}

void TrailOverlay::late_tick() {
  if (shown) refill();
}

void TrailOverlay::refill() {
  auto* marks = object().get_component<GroundMarks>();
  if (!marks) return;
  marks->marks.clear();
  const Terrain* terrain = surface_terrain(scene());
  for (Pheromon* marker : scene().find_components<Pheromon>()) {
    if (!marker->object().is_active_in_hierarchy()) continue;
    GroundMark mark = mark_for(*marker);
    mark.normal = ground_up(terrain, mark.position);
    marks->marks.push_back(mark);
  }
}

}  // namespace fm
