#pragma once
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace fm {

class Pheromon;
struct GroundMark;

// What a marker stands for, as the trail overlay colours it.
enum class MarkerKind { food_trail, alarm, player_marker };

// The pheromone trails as a map on the ground: while shown, every marker
// in the world becomes a mark in the GroundMarks beside it, coloured by
// kind, as bright as the life it has left, pointing where it points. Any
// camera that shows this object's layer draws the map, so it reads from
// the player's camera, the free camera and the nest view alike.
class TrailOverlay : public Component {
 public:
  bool shown = false;
  glm::vec4 food_trail_color{0.2f, 1.0f, 0.35f, 0.75f};
  glm::vec4 alarm_color{1.0f, 0.25f, 0.2f, 0.8f};
  glm::vec4 player_marker_color{0.35f, 0.6f, 1.0f, 0.85f};
  // A marker with this much life or more shows at full strength.
  float full_life_time = 60.0f;
  // The faintest a marker about to fade shows, so that it still reads.
  float faintest = 0.2f;

  void toggle();
  void late_tick() override;

  static MarkerKind kind_of(const Pheromon& marker);
  // The mark a marker shows as; the ground's up is filled in by the caller.
  GroundMark mark_for(const Pheromon& marker) const;

 private:
  void refill();
};

}  // namespace fm
