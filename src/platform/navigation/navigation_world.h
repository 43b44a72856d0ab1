#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/scene_system.h"
#include "platform/physics/bounds.h"
#include "platform/physics/debug_draw.h"

namespace fm {

class NavAgent;
class NavigationLink;
class Scene;

// How the walkable surface is measured; set before the first build.
struct NavigationSettings {
  std::string source_tag = "environment";  // objects whose solid colliders are walked on
  float cell_size = 0.15f;                 // metres, across
  float cell_height = 0.1f;                // metres, up
  int tile_cells = 64;                     // cells along a tile's side
  float agent_radius = 0.3f;               // the largest agent that must fit
  float agent_height = 1.0f;
  float max_climb = 0.4f;   // ledge an agent steps up, metres
  float max_slope = 50.0f;  // degrees
  // Terrain within this many metres of its nest entrance is walkable too.
  float terrain_radius = 30.0f;
};

enum class PathStatus { none, partial, complete };

// The navigation mesh of one scene (`scene.system<NavigationWorld>()`) and
// the crowd of agents walking on it. The mesh is built in tiles, on first
// need, from the solid colliders of objects tagged "environment" and from
// the terrain round the nest entrance. The tiles under a navigation link are
// rebuilt when the link is switched, moved, added or removed. Agents move
// their objects once a frame, after the per-frame ticks.
class NavigationWorld : public SceneSystem {
 public:
  explicit NavigationWorld(Scene& scene);
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // Takes effect at the next full build.
  void configure(const NavigationSettings& settings);
  const NavigationSettings& settings() const { return settings_; }

  // Builds every tile now, from the scene as it is.
  void build();
  // The tiles under `region` are rebuilt before agents next move.
  void rebuild(const Bounds& region);
  bool is_built() const;
  size_t tile_count() const;
  size_t polygon_count() const;

  // The closest point of the mesh within `max_distance` of `point`.
  std::optional<glm::vec3> nearest_point(const glm::vec3& point, float max_distance);
  // The corners of a path from `from` to `to`, both snapped onto the mesh
  // within `snap` metres. Partial when `to` cannot be reached: the path
  // then ends where the mesh comes closest.
  PathStatus find_path(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>* corners = nullptr,
                       float snap = 2.0f);

  // The mesh's triangles, for a debug view.
  void debug_draw(DebugDraw& out);

  // --- for the engine layer's components -------------------------------------
  void add(NavAgent& agent);
  void remove(NavAgent& agent);
  void add(NavigationLink& link);
  void remove(NavigationLink& link);
  void rebuild_after_frame(NavigationLink& link);
  bool agent_set_destination(NavAgent& agent, const glm::vec3& target);
  void agent_set_stopped(NavAgent& agent, bool stopped);
  bool agent_warp(NavAgent& agent, const glm::vec3& position);
  bool agent_on_mesh(const NavAgent& agent) const;
  PathStatus agent_path_status(const NavAgent& agent) const;
  // The agent's dtCrowdAgent, inside the engine layer only.
  const void* crowd_agent(const NavAgent& agent) const;

  void after_tick(float frame_time) override;
  void end_of_frame() override;

 private:
  struct Impl;
  NavigationSettings settings_;
  std::unique_ptr<Impl> impl_;
};

// The navigation of a scene.
NavigationWorld& navigation(Scene& scene);

}  // namespace fm
