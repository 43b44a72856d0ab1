#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/bounds.h"

namespace fm {

// The cells a box covers in a uniform grid.
struct CellRange {
  glm::ivec3 lo{0};
  glm::ivec3 hi{-1};
  bool operator==(const CellRange&) const = default;
  bool empty() const { return hi.x < lo.x; }
  int64_t count() const {
    return empty() ? 0 : int64_t(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
  }
};

// A spatial hash of boxes by uniform cells, holding small integer ids. Used
// for trigger contacts: a moving sense looks only at the cells it covers,
// so its cost does not grow with the number of things elsewhere. A box that
// would cover very many cells is kept on a side list that every query sees.
class TriggerGrid {
 public:
  explicit TriggerGrid(float cell_size);

  CellRange range_of(const Bounds& box) const;
  // `range` must be what range_of gave for the box when it was inserted.
  void insert(int id, const CellRange& range);
  void remove(int id, const CellRange& range);
  // Appends the ids in the cells of `range` and on the side list; an id may
  // appear more than once.
  void query(const CellRange& range, std::vector<int>& out) const;

 private:
  static constexpr int64_t max_cells_per_box = 512;
  static uint64_t key(int x, int y, int z);
  bool is_big(const CellRange& range) const { return range.count() > max_cells_per_box; }

  float inverse_cell_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
  std::vector<int> big_;
};

}  // namespace fm
