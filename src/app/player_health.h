#pragma once
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/core/scene_system.h"

namespace fm {

class Object;
class Player_Brain;
class Scene;

// What a run says about the player's ant as the player's inputs moved it.
// The play robot's tests and the report's "player" key read them from here.
struct PlayerHealthFigures {
  // Frames in which the ant stood more than 0.3 m under the terrain, or had
  // no ground at all anywhere under it (beyond the world's edge).
  long long player_falls = 0;
  // Seconds the ant was held towards open ground (nothing solid just ahead,
  // ground there) without moving 0.1 m in 2 s; counted from the window's start.
  double player_stuck_seconds = 0.0;
  double player_max_frame_move = 0.0;  // metres in one frame, respawns aside
  // Frames in which the core of the ant's capsule was inside a food source,
  // a wall block, a cave's shell or the ground.
  long long player_inside_solid = 0;
  double player_edge_seconds = 0.0;  // seconds the world's edge held the ant back
  double driven_seconds = 0.0;       // seconds with steering input held

  std::string to_json() const;
  std::string summary() const;  // a line for the end of a headless run
};

// Watches the player's ant once a frame, at the end of the frame, and
// keeps the figures above; made on first use by `player_health(scene)`.
class PlayerHealth : public SceneSystem {
 public:
  static constexpr float below_tolerance = 0.3f;  // metres
  static constexpr double stuck_window = 2.0;     // seconds
  static constexpr float stuck_distance = 0.1f;   // metres
  static constexpr float input_dead_zone = 0.1f;  // as the steering's own
  static constexpr float world_depth = 2000.0f;   // metres searched for ground under the ant

  explicit PlayerHealth(Scene& scene) : scene_(scene) {}
  void end_of_frame() override;
  PlayerHealthFigures figures() const { return figures_; }
  // Whether the player's inputs moved the ant at all: a run without them has
  // nothing to say about the player.
  bool driven() const { return figures_.driven_seconds > 0.0; }

  // Exposed for the content and robot tests, which probe places with them.
  bool has_fallen(const Object& player) const;
  bool is_inside_solid(const Object& player) const;

 private:
  float held_vertical() const;
  bool open_ground_ahead(const Object& player, float vertical) const;
  void watch_stuck(const Object& player, float vertical, double now, float dt);

  Scene& scene_;
  PlayerHealthFigures figures_;
  bool tracking_ = false;
  glm::vec3 last_{0.0f};
  glm::vec3 anchor_{0.0f};
  double anchor_time_ = 0.0;
  bool counted_stuck_ = false;
};

PlayerHealth& player_health(Scene& scene);

}  // namespace fm
