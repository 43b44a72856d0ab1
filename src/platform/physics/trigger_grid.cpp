#include "platform/physics/trigger_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace fm {

TriggerGrid::TriggerGrid(float cell_size) : inverse_cell_(1.0f / std::max(cell_size, 0.01f)) {
  table_.resize(1024);
  shift_ = 64 - 10;
}

CellRange TriggerGrid::range_of(const Bounds& box) const {
  // Four of these for every moved collider and every query: rounding down
  // by hand keeps them inline, where std::floor is a library call here.
  const auto cell = [this](float v) {
    const float scaled = std::clamp(v * inverse_cell_, -1.0e9f, 1.0e9f);
    const int truncated = static_cast<int>(scaled);
    return scaled < static_cast<float>(truncated) ? truncated - 1 : truncated;
  };
  return CellRange{cell(box.min.x), cell(box.min.z), cell(box.max.x), cell(box.max.z)};
}

const TriggerGrid::Cell* TriggerGrid::find(uint64_t k) const {
  const size_t mask = table_.size() - 1;
  for (size_t i = slot_of(k);; i = (i + 1) & mask) {
    const Cell& cell = table_[i];
    if (cell.key == k) return &cell;
    if (cell.key == no_key) return nullptr;
  }
}

TriggerGrid::Cell& TriggerGrid::find_or_add(uint64_t k) {
  if ((used_ + 1) * 2 > table_.size()) grow();
  const size_t mask = table_.size() - 1;
  for (size_t i = slot_of(k);; i = (i + 1) & mask) {
    Cell& cell = table_[i];
    if (cell.key == k) {
      if (cell.entries.empty()) --empty_;
      return cell;
    }
    if (cell.key == no_key) {
      cell.key = k;
      ++used_;
      return cell;
    }
  }
}

// Called with an entry just taken out.
void TriggerGrid::release_if_empty(Cell& cell) {
  if (!cell.entries.empty()) return;
  std::vector<GridEntry>().swap(cell.entries);
  ++empty_;
}

void TriggerGrid::compact() {
  std::vector<Cell> old;
  old.swap(table_);
  size_t size = 1024;
  while ((used_ - empty_) * 4 > size) size *= 2;
  table_.resize(size);
  shift_ = 64 - std::countr_zero(size);
  used_ = 0;
  empty_ = 0;
  const size_t mask = table_.size() - 1;
  for (Cell& cell : old) {
    if (cell.key == no_key || cell.entries.empty()) continue;
    size_t i = slot_of(cell.key);
    while (table_[i].key != no_key) i = (i + 1) & mask;
    table_[i] = std::move(cell);
    ++used_;
  }
}

void TriggerGrid::grow() {
  std::vector<Cell> old;
  old.swap(table_);
  table_.resize(old.size() * 2);
  --shift_;
  const size_t mask = table_.size() - 1;
  for (Cell& cell : old) {
    if (cell.key == no_key) continue;
    size_t i = slot_of(cell.key);
    while (table_[i].key != no_key) i = (i + 1) & mask;
    table_[i] = std::move(cell);
  }
}

void TriggerGrid::prefetch_columns(const CellRange& range) const {
  if (is_big(range)) return;
  for (int x = range.x0; x <= range.x1; ++x)
    for (int z = range.z0; z <= range.z1; ++z) __builtin_prefetch(&table_[slot_of(key(x, z))]);
}

void TriggerGrid::prefetch_lists(const CellRange& range) const {
  if (is_big(range)) return;
  for (int x = range.x0; x <= range.x1; ++x)
    for (int z = range.z0; z <= range.z1; ++z) {
      if (const Cell* cell = find(key(x, z)); cell && !cell->entries.empty()) __builtin_prefetch(cell->entries.data());
    }
}

void TriggerGrid::insert(const GridEntry& entry, const CellRange& range) {
  if (is_big(range)) {
    big_.push_back(entry);
    return;
  }
  for (int x = range.x0; x <= range.x1; ++x)
    for (int z = range.z0; z <= range.z1; ++z) find_or_add(key(x, z)).entries.push_back(entry);
}

namespace {
GridEntry* entry_in(std::vector<GridEntry>& list, int id) {
  for (GridEntry& e : list) {
    if (e.id == id) return &e;
  }
  return nullptr;
}
}  // namespace

void TriggerGrid::remove(int id, const CellRange& range) {
  const auto drop = [id](std::vector<GridEntry>& list) {
    if (GridEntry* e = entry_in(list, id)) {
      *e = list.back();
      list.pop_back();
      return true;
    }
    return false;
  };
  if (is_big(range)) {
    drop(big_);
    return;
  }
  for (int x = range.x0; x <= range.x1; ++x)
    for (int z = range.z0; z <= range.z1; ++z) {
      if (const Cell* found = find(key(x, z))) {
        Cell& cell = const_cast<Cell&>(*found);
        if (drop(cell.entries)) release_if_empty(cell);
      }
    }
  if (empty_ > 4096 && empty_ * 2 > used_) compact();
}

void TriggerGrid::update(const GridEntry& entry, const CellRange& range) {
  if (is_big(range)) {
    if (GridEntry* e = entry_in(big_, entry.id)) *e = entry;
    return;
  }
  for (int x = range.x0; x <= range.x1; ++x)
    for (int z = range.z0; z <= range.z1; ++z) {
      if (const Cell* cell = find(key(x, z))) {
        if (GridEntry* e = entry_in(const_cast<Cell&>(*cell).entries, entry.id)) *e = entry;
      }
    }
}

}  // namespace fm
