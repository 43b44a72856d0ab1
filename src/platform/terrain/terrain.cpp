#include "platform/terrain/terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/content/content_error.h"
#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/terrain/terrain_collider.h"

namespace fm {

namespace {

// Smooth value noise on a lattice hashed from the seed: hills without a
// texture to load, the same for the same seed everywhere.
float lattice(uint32_t seed, int x, int z) {
  uint32_t h = seed * 0x9e3779b9u ^ uint32_t(x) * 0x85ebca6bu ^ uint32_t(z) * 0xc2b2ae35u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // Keeps 24 bits, as many as a float holds exactly, and maps them to 0 to 1 inclusive.
  return float(h & 0xffffffu) / float(0xffffffu);
}

float value_noise(uint32_t seed, float x, float z) {
  // Rounds down rather than towards zero, so negative coordinates fall in the right cell: x = -0.3
  // gives cell -1 and fx = 0.7.
  const int x0 = int(std::floor(x));
  const int z0 = int(std::floor(z));
  const float fx = x - float(x0);
  const float fz = z - float(z0);
  // Eases the weight so that the slope is zero at lattice points and no creases show between
  // cells; fx = 0.25 becomes about 0.156.
  const float sx = fx * fx * (3 - 2 * fx);
  const float sz = fz * fz * (3 - 2 * fz);
  const float a = lattice(seed, x0, z0), b = lattice(seed, x0 + 1, z0);
  const float c = lattice(seed, x0, z0 + 1), d = lattice(seed, x0 + 1, z0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

float smoothstep(float edge0, float edge1, float x) {
  // Avoids dividing by zero: a flat_blend of 0 makes a hard step at flat_radius.
  if (edge1 <= edge0) return x < edge0 ? 0.0f : 1.0f;
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

// The corner with the lowest x and z, not the middle: the samples run from here in the positive
// directions.
glm::vec3 Terrain::origin() const { return object().position(); }

void Terrain::on_create() {
  // Heights handed over through set_heights() before creation are kept.
  if (heights_.empty()) generate();
}

void Terrain::generate() {
  heights_.clear();
  trees_.clear();
  samples_ = 0;
  const bool finite = std::isfinite(terrain_size.x + terrain_size.y + terrain_size.z);
  if (resolution < 2 || resolution > 4097 || !finite || !(terrain_size.x > 0) || !(terrain_size.z > 0) ||
      terrain_size.y < 0) {
    // A world without its ground cannot be played: the run ends here.
    tell_collider();
    throw ContentError(concat("terrain on '", object().path(), "': cannot make ", resolution, " samples a side over ",
                              terrain_size.x, " x ", terrain_size.z, " m"));
  }
  samples_ = resolution;
  heights_.resize(size_t(samples_) * size_t(samples_));
  const glm::vec3 o = origin();
  const float flat = std::clamp(entrance.y - o.y, 0.0f, terrain_size.y);
  const float top = std::clamp(hill_height, 0.0f, 1.0f) * terrain_size.y;
  const float wavelength = std::max(hill_scale, 0.01f);
  for (int z = 0; z < samples_; ++z) {
    for (int x = 0; x < samples_; ++x) {
      const float wx = o.x + float(x) * spacing_x();
      const float wz = o.z + float(z) * spacing_z();
      float hills = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f / wavelength;
      for (int i = 0; i < std::clamp(octaves, 1, 8); ++i) {
        hills += amplitude * value_noise(seed + uint32_t(i) * 101u, wx * frequency, wz * frequency);
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
      }
      hills = hills / total * top;
      const float rise = rise_at(wx, wz);
      heights_[size_t(z) * size_t(samples_) + size_t(x)] = flat + (hills - flat) * rise;
    }
  }
  Random random(seed);
  for (int64_t i = 0, tries = 0; i < tree_count && tries < int64_t{tree_count} * 20; ++tries) {
    const float u = random.value(), v = random.value();
    const glm::vec3 p{o.x + u * terrain_size.x, 0.0f, o.z + v * terrain_size.z};
    if (glm::length(glm::vec2(p.x - entrance.x, p.z - entrance.z)) < flat_radius + flat_blend) continue;
    TreeInstance tree;
    tree.position = {u, terrain_size.y > 0 ? sample_height(p) / terrain_size.y : 0.0f, v};
    tree.width_scale = random.range(0.8f, 1.2f) * tree_scale;
    tree.height_scale = random.range(0.8f, 1.3f) * tree_scale;
    tree.prototype = random.range(0, std::max(tree_prototypes, 1));
    trees_.push_back(tree);
    ++i;
  }
  tell_collider();
}

// How far the hills rise at a place: 0 on the level ground, 1 beyond its blend.
float Terrain::rise_at(float wx, float wz) const {
  const float from_entrance = glm::length(glm::vec2(wx - entrance.x, wz - entrance.z));
  float rise = smoothstep(flat_radius, flat_radius + flat_blend, from_entrance);
  if (level_area != glm::vec4(0.0f)) {
    const glm::vec2 low = glm::min(glm::vec2(level_area.x, level_area.y), glm::vec2(level_area.z, level_area.w));
    const glm::vec2 high = glm::max(glm::vec2(level_area.x, level_area.y), glm::vec2(level_area.z, level_area.w));
    const glm::vec2 at{wx, wz};
    const float outside = glm::length(at - glm::clamp(at, low, high));
    rise = std::min(rise, smoothstep(0.0f, flat_blend, outside));
  }
  return rise;
}

void Terrain::set_heights(std::vector<float> heights, int samples_per_side) {
  // At least two samples a side are needed to form one cell. The first test also stops a negative
  // count before it is cast to an unsigned size.
  if (samples_per_side < 2 || heights.size() != size_t(samples_per_side) * size_t(samples_per_side)) {
    log_error("terrain on '", object().path(), "': ", heights.size(), " heights do not make a square of ",
              samples_per_side, " a side; kept the old ones");
    return;
  }
  heights_ = std::move(heights);
  samples_ = samples_per_side;
  // Kept in step, so that a later generate() makes a grid of this size.
  resolution = samples_per_side;
  tell_collider();
}

void Terrain::tell_collider() {
  if (auto* collider = object().get_component<TerrainCollider>()) collider->heights_changed();
}

float Terrain::height_at(const glm::vec3& world_position) const {
  const glm::vec3 o = origin();
  if (heights_.empty()) return o.y;
  const float gx = (world_position.x - o.x) / spacing_x();
  const float gz = (world_position.z - o.z) / spacing_z();
  if (!(gx >= 0 && gz >= 0 && gx <= float(samples_ - 1) && gz <= float(samples_ - 1))) {
    // Beyond the border the height is that of one border sample, with no blending: on 5 samples a
    // side, gx 6.5 and gz 1.8 read sample (4, 1).
    return o.y + at(std::clamp(int(gx), 0, samples_ - 1), std::clamp(int(gz), 0, samples_ - 1));
  }
  // On the far border the last cell is used, so that x + 1 stays inside the grid: with 5 samples,
  // gx = 4 gives x = 3 and fx = 1.
  const int x = std::min(int(gx), samples_ - 2);
  const int z = std::min(int(gz), samples_ - 2);
  const float fx = gx - float(x), fz = gz - float(z);
  // The same two triangles a cell is split into for collisions: along the
  // diagonal from (x+1, z) to (x, z+1).
  const float h00 = at(x, z), h10 = at(x + 1, z), h01 = at(x, z + 1), h11 = at(x + 1, z + 1);
  // With h00 = 0, h10 = 2, h01 = 4 and h11 = 10, the point fx 0.25, fz 0.5 lies in the first
  // triangle at 2.5, and fx 0.75, fz 0.5 in the second at 4.5. Both formulas agree on the
  // diagonal.
  const float h = fx + fz <= 1.0f ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                                  : h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
  return o.y + h;
}

glm::vec3 Terrain::grid_normal(int x, int z) const {
  // The slope is taken across both neighbours, or across one at a border. Dividing by the actual
  // distance, two cells or one, keeps it right, and two samples a side mean it is never zero.
  const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, samples_ - 1);
  const int z0 = std::max(z - 1, 0), z1 = std::min(z + 1, samples_ - 1);
  const float dx = (at(x1, z) - at(x0, z)) / (float(x1 - x0) * spacing_x());
  const float dz = (at(x, z1) - at(x, z0)) / (float(z1 - z0) * spacing_z());
  return glm::normalize(glm::vec3(-dx, 1.0f, -dz));
}

// `u` and `v` run from 0 to 1 across the terrain and are clamped to that. Without heights, or with
// a non-finite input, the answer is straight up.
glm::vec3 Terrain::interpolated_normal(float u, float v) const {
  if (heights_.empty() || !std::isfinite(u) || !std::isfinite(v)) return {0, 1, 0};
  const float gx = std::clamp(u, 0.0f, 1.0f) * float(samples_ - 1);
  const float gz = std::clamp(v, 0.0f, 1.0f) * float(samples_ - 1);
  const int x = std::min(int(gx), samples_ - 2);
  const int z = std::min(int(gz), samples_ - 2);
  const float fx = gx - float(x), fz = gz - float(z);
  const glm::vec3 n = (grid_normal(x, z) * (1 - fx) + grid_normal(x + 1, z) * fx) * (1 - fz) +
                      (grid_normal(x, z + 1) * (1 - fx) + grid_normal(x + 1, z + 1) * fx) * fz;
  // A blend of unit vectors that differ is shorter than 1, so it is brought back to unit length.
  return glm::normalize(n);
}

ShapeDesc TerrainCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::heightfield;
  const Terrain* terrain = object().get_component<Terrain>();
  // Without a generated terrain on the same object the result is a heightfield with no samples.
  if (!terrain || terrain->empty()) return d;
  // Points into the terrain's own grid instead of copying it, so heights_changed() has to be
  // called whenever the grid is replaced.
  d.heights = &terrain->heights();
  d.columns = terrain->samples_per_side();
  d.rows = terrain->samples_per_side();
  d.sample_spacing = {terrain->spacing_x(), 1.0f, terrain->spacing_z()};
  return d;
}

}  // namespace fm

using fm::Terrain;
using fm::TerrainCollider;

using fm::in_range;
FM_COMPONENT(Terrain) {
  type.field("seed", &Terrain::seed)
      .field("resolution", &Terrain::resolution, in_range(2, 4097))
      .field("size", &Terrain::terrain_size, in_range(0, 1e5))
      .field("hill_height", &Terrain::hill_height, in_range(0, 1))
      .field("hill_scale", &Terrain::hill_scale, in_range(0.01, 1e5))
      .field("octaves", &Terrain::octaves, in_range(1, 8))
      .field("entrance", &Terrain::entrance, in_range(-1e6, 1e6))
      .field("flat_radius", &Terrain::flat_radius, in_range(0, 1e5))
      .field("flat_blend", &Terrain::flat_blend, in_range(0, 1e5))
      .field("level_area", &Terrain::level_area, in_range(-1e6, 1e6))
      .field("tree_count", &Terrain::tree_count, in_range(0, Terrain::max_tree_count))
      .field("tree_prototypes", &Terrain::tree_prototypes, in_range(0, 64))
      .field("tree_scale", &Terrain::tree_scale, in_range(0.01, 100))
      .field("ground_color", &Terrain::ground_color, in_range(0, 1))
      .field("skirt_width", &Terrain::skirt_width, in_range(0, 1e5))
      .field("skirt_drop", &Terrain::skirt_drop, in_range(0, 1e4))
      .field("basemap_distance", &Terrain::basemap_distance, in_range(0, 1e6))
      .field("tree_billboard_distance", &Terrain::tree_billboard_distance, in_range(0, 1e6))
      .field("tree_distance", &Terrain::tree_distance, in_range(0, 1e6))
      .field("draw_trees", &Terrain::draw_trees);
}

FM_COMPONENT(TerrainCollider) { type.field("center", &TerrainCollider::center); }
