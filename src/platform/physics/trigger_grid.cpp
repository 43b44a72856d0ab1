#include "platform/physics/trigger_grid.h"

#include <algorithm>
#include <cmath>

namespace fm {

TriggerGrid::TriggerGrid(float cell_size) : inverse_cell_(1.0f / std::max(cell_size, 0.01f)) {}

uint64_t TriggerGrid::key(int x, int y, int z) {
  // 21 bits a coordinate: a world of two million cells along each axis.
  const auto part = [](int v) { return uint64_t(uint32_t(v) & 0x1fffffu); };
  return part(x) | (part(y) << 21) | (part(z) << 42);
}

CellRange TriggerGrid::range_of(const Bounds& box) const {
  const auto cell = [this](float v) {
    const float scaled = std::clamp(v * inverse_cell_, -1.0e6f, 1.0e6f);
    return static_cast<int>(std::floor(scaled));
  };
  CellRange r;
  r.lo = {cell(box.min.x), cell(box.min.y), cell(box.min.z)};
  r.hi = {cell(box.max.x), cell(box.max.y), cell(box.max.z)};
  return r;
}

void TriggerGrid::insert(int id, const CellRange& range) {
  if (is_big(range)) {
    big_.push_back(id);
    return;
  }
  for (int x = range.lo.x; x <= range.hi.x; ++x)
    for (int y = range.lo.y; y <= range.hi.y; ++y)
      for (int z = range.lo.z; z <= range.hi.z; ++z) cells_[key(x, y, z)].push_back(id);
}

void TriggerGrid::remove(int id, const CellRange& range) {
  const auto drop = [id](std::vector<int>& list) {
    auto found = std::find(list.begin(), list.end(), id);
    if (found == list.end()) return;
    *found = list.back();
    list.pop_back();
  };
  if (is_big(range)) {
    drop(big_);
    return;
  }
  for (int x = range.lo.x; x <= range.hi.x; ++x)
    for (int y = range.lo.y; y <= range.hi.y; ++y)
      for (int z = range.lo.z; z <= range.hi.z; ++z) {
        auto cell = cells_.find(key(x, y, z));
        if (cell == cells_.end()) continue;
        drop(cell->second);
        if (cell->second.empty()) cells_.erase(cell);
      }
}

void TriggerGrid::query(const CellRange& range, std::vector<int>& out) const {
  out.insert(out.end(), big_.begin(), big_.end());
  if (is_big(range)) {
    // A huge query box: walking the occupied cells is cheaper than its own.
    for (const auto& [cell_key, ids] : cells_) out.insert(out.end(), ids.begin(), ids.end());
    return;
  }
  for (int x = range.lo.x; x <= range.hi.x; ++x)
    for (int y = range.lo.y; y <= range.hi.y; ++y)
      for (int z = range.lo.z; z <= range.hi.z; ++z) {
        auto cell = cells_.find(key(x, y, z));
        if (cell != cells_.end()) out.insert(out.end(), cell->second.begin(), cell->second.end());
      }
}

}  // namespace fm
