#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/physics/bounds.h"

namespace fm {

// The columns of a uniform grid over x and z that a box covers. Height is
// left to the boxes themselves: the nest's levels rarely share a column.
struct CellRange {
  int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  bool operator==(const CellRange&) const = default;
  int64_t count() const { return x1 < x0 ? 0 : int64_t(x1 - x0 + 1) * (z1 - z0 + 1); }
  // The smallest range holding both (an empty one holds nothing).
  CellRange joined(const CellRange& other) const {
    if (count() == 0) return other;
    if (other.count() == 0) return *this;
    return CellRange{std::min(x0, other.x0), std::min(z0, other.z0), std::max(x1, other.x1), std::max(z1, other.z1)};
  }
};

// Cuts x and z into square columns of one size.
class GridColumns {
 public:
  explicit GridColumns(float cell_size) : inverse_cell_(1.0f / std::max(cell_size, 0.01f)) {}

  CellRange range_of(const Bounds& box) const {
    return CellRange{column(box.min.x), column(box.min.z), column(box.max.x), column(box.max.z)};
  }
  // The column (in x or z) a coordinate lies in. Four of these for every
  // moved collider: inline, and rounding down by hand, where std::floor is
  // a library call here.
  int column(float v) const {
    const float scaled = std::clamp(v * inverse_cell_, -1.0e9f, 1.0e9f);
    const int truncated = static_cast<int>(scaled);
    return scaled < static_cast<float>(truncated) ? truncated - 1 : truncated;
  }
  float cell_size() const { return 1.0f / inverse_cell_; }

 protected:
  float inverse_cell_;
};

}  // namespace fm
