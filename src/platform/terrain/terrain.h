#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/component.h"

namespace fm {

// One tree on the terrain, for the renderer.
struct TreeInstance {
  glm::vec3 position{0.0f};  // normalised: x and z across the terrain 0..1, y the height over size.y
  float width_scale = 1.0f;
  float height_scale = 1.0f;
  int prototype = 0;  // which of the tree models
};

// The surface ground: a square grid of heights over the object's position
// (the terrain's origin, its lowest corner), generated from a seed with
// rolling hills and level ground round the nest entrance. Its collider is
// a TerrainCollider on the same object.
class Terrain : public Component {
 public:
  // --- generation, set by content ----------------------------------------------
  uint32_t seed = 1;
  int resolution = 129;                  // samples along each side, at least 2
  glm::vec3 terrain_size{500, 60, 500};  // metres: width (x), greatest height (y), length (z)
  float hill_height = 0.5f;              // share of terrain_size.y the hills may reach
  float hill_scale = 80.0f;              // metres across a typical hill
  int octaves = 4;
  glm::vec3 entrance{481.0f, 113.0f, 18.0f};  // world position of the nest entrance
  float flat_radius = 20.0f;                  // metres of level ground round it
  float flat_blend = 15.0f;                   // metres over which the hills rise from it
  // A rectangle of level ground at the entrance's height, world x and z of
  // two corners (x0, z0, x1, z1), for what stands on the ground there (the
  // hill the nest is dug into); the hills rise from it over `flat_blend`.
  // All zero: none.
  glm::vec4 level_area{0.0f};
  static constexpr int max_tree_count = 100000;
  int tree_count = 200;  // at most max_tree_count
  int tree_prototypes = 1;
  float tree_scale = 1.0f;  // size of the trees against the tree model

  // --- looks, for the renderer ----------------------------------------------------
  glm::vec3 ground_color{0.36f, 0.52f, 0.22f};
  // Ground drawn beyond the edges so that the world has no visible end: it
  // falls by `skirt_drop` metres just outside the edge (under whatever
  // stands there, such as the nest hill) and reaches `skirt_width` metres
  // out, where fog hides it. 0 wide: no skirt. Only drawn, never walked on.
  float skirt_width = 0.0f;
  float skirt_drop = 10.0f;

  // --- drawing settings, stored for the renderer ----------------------------------
  float basemap_distance = 1000.0f;       // beyond it the ground is drawn from one base map
  float tree_billboard_distance = 50.0f;  // beyond it trees are drawn as billboards
  float tree_distance = 2000.0f;          // beyond it trees are not drawn
  bool draw_trees = true;

  // Makes the heights and trees from the fields above; on_create does it
  // when there are none yet. Bad sizes leave an empty terrain and a message.
  void generate();
  // Takes heights made elsewhere (metres over the origin, `resolution`
  // squared, rows along +x, one row per step along +z).
  void set_heights(std::vector<float> heights, int samples_per_side);

  // World y of the ground under a world position (x and z count), or the
  // origin's y outside the terrain or when it is empty.
  float height_at(const glm::vec3& world_position) const;
  // The same, measured from the terrain's origin.
  float sample_height(const glm::vec3& world_position) const { return height_at(world_position) - origin().y; }
  // The smoothed surface normal at normalised coordinates (0..1 across x and z).
  glm::vec3 interpolated_normal(float u, float v) const;
  glm::vec3 size() const { return terrain_size; }
  glm::vec3 origin() const;
  bool empty() const { return heights_.empty(); }

  const std::vector<float>& heights() const { return heights_; }
  int samples_per_side() const { return samples_; }
  float spacing_x() const { return samples_ > 1 ? terrain_size.x / float(samples_ - 1) : 0.0f; }
  float spacing_z() const { return samples_ > 1 ? terrain_size.z / float(samples_ - 1) : 0.0f; }
  const std::vector<TreeInstance>& trees() const { return trees_; }

  void on_create() override;

 private:
  float at(int x, int z) const { return heights_[size_t(z) * size_t(samples_) + size_t(x)]; }
  glm::vec3 grid_normal(int x, int z) const;
  void tell_collider();
  float rise_at(float wx, float wz) const;

  std::vector<float> heights_;
  int samples_ = 0;
  std::vector<TreeInstance> trees_;
};

}  // namespace fm
