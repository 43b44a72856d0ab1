/*
 * Hashes grid columns into an open-addressed table with linear probing, and stores a copy of an
 * entry in each column its range covers. Insert, remove and update walk the same range, so they
 * must be given the same one for an entry; a range of too many columns goes to the side list
 * instead. An emptied column keeps its key, so that probes still pass over it, until a compaction
 * lays the table out again. Segment queries walk column by column inside the bounds of all columns
 * ever filled.
 */
#include "platform/physics/trigger_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace fm {

TriggerGrid::TriggerGrid(float cell_size) : GridColumns(cell_size) {
  table_.resize(1024);
  // The slot is the top bits of the hash: 1024 slots need 10 bits. Whatever resizes the table must
  // change the shift with it, or slots fall outside the table.
  shift_ = 64 - 10;
}

const TriggerGrid::Cell* TriggerGrid::find(uint64_t k) const {
  const size_t mask = table_.size() - 1;
  // The loop has no bound of its own: it ends because at least half the slots never hold a key.
  for (size_t i = slot_of(k);; i = (i + 1) & mask) {
    const Cell& cell = table_[i];
    if (cell.key == k) return &cell;
    if (cell.key == no_key) return nullptr;
  }
}

TriggerGrid::Cell& TriggerGrid::find_or_add(uint64_t k) {
  // With 1024 slots, 512 columns fit and the next call doubles the table. Growing moves every
  // cell, so a reference returned earlier does not outlive this call.
  if ((used_ + 1) * 2 > table_.size()) grow();
  const size_t mask = table_.size() - 1;
  for (size_t i = slot_of(k);; i = (i + 1) & mask) {
    Cell& cell = table_[i];
    if (cell.key == k) {
      // The caller is about to add an entry, so a column that had been emptied stops counting as
      // empty here.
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
  // Swapping with a new vector frees the storage, which clear() would keep. The key stays, since
  // erasing it would cut off columns that were placed further along the same probe.
  std::vector<GridEntry>().swap(cell.entries);
  ++empty_;
}

void TriggerGrid::compact() {
  std::vector<Cell> old;
  old.swap(table_);
  // Leaves the filled columns at most a quarter of the slots: 3000 of them give 16384.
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
  // Twice the slots take one more bit of the hash, so each key is placed anew. Emptied columns
  // move too, which keeps both counts right.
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
  if (ever_used_.count() == 0) {
    ever_used_ = range;
  } else {
    // The bounds only widen, even when entries leave; big entries are not counted, as queries read
    // their list separately.
    ever_used_ = CellRange{std::min(ever_used_.x0, range.x0), std::min(ever_used_.z0, range.z0),
                           std::max(ever_used_.x1, range.x1), std::max(ever_used_.z1, range.z1)};
  }
}

// Steps from column to column along the segment (in x and z), after
// cutting it to the columns ever used.
void TriggerGrid::columns_on_segment(const glm::vec3& from, const glm::vec3& to, std::vector<uint64_t>& out) const {
  out.clear();
  if (ever_used_.count() == 0) return;
  const float cell = 1.0f / inverse_cell_;
  const float lo[2] = {float(ever_used_.x0) * cell, float(ever_used_.z0) * cell};
  // Column x reaches from x to x + 1 cells, hence the added one at the far side.
  const float hi[2] = {float(ever_used_.x1 + 1) * cell, float(ever_used_.z1 + 1) * cell};
  const float start[2] = {from.x, from.z};
  const float delta[2] = {to.x - from.x, to.z - from.z};
  float t0 = 0.0f, t1 = 1.0f;
  for (int a = 0; a < 2; ++a) {
    // A segment that hardly moves along this axis would divide by almost zero; it either lies
    // between the two sides all the way or misses.
    if (std::abs(delta[a]) < 1e-12f) {
      if (start[a] < lo[a] || start[a] > hi[a]) return;
      continue;
    }
    float enter = (lo[a] - start[a]) / delta[a];
    float leave = (hi[a] - start[a]) / delta[a];
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
  }
  if (t0 > t1) return;
  const auto column = [this](float v, int low, int high) {
    // Rounding at the cut ends can land one column outside the bounds, so the result is clamped.
    return std::clamp(int(std::floor(v * inverse_cell_)), low, high);
  };
  int at[2], last[2], step[2];
  float next[2], every[2];
  const int low[2] = {ever_used_.x0, ever_used_.z0};
  const int high[2] = {ever_used_.x1, ever_used_.z1};
  for (int a = 0; a < 2; ++a) {
    at[a] = column(start[a] + delta[a] * t0, low[a], high[a]);
    last[a] = column(start[a] + delta[a] * t1, low[a], high[a]);
    step[a] = delta[a] > 0 ? 1 : -1;
    if (std::abs(delta[a]) < 1e-12f || at[a] == last[a]) {
      next[a] = every[a] = std::numeric_limits<float>::infinity();
      continue;
    }
    // next is the fraction of the segment at which it crosses its next column edge, every the
    // fraction between edges. With cells of 4, a start at 1 and a delta of 10, the crossings come
    // at 0.3, then 0.7.
    const float boundary = float(at[a] + (step[a] > 0 ? 1 : 0)) * cell;
    next[a] = (boundary - start[a]) / delta[a];
    every[a] = cell / std::abs(delta[a]);
  }
  // Each step moves one column nearer the last in x or in z.
  const int steps = std::abs(last[0] - at[0]) + std::abs(last[1] - at[1]);
  out.push_back(key(at[0], at[1]));
  for (int i = 0; i < steps; ++i) {
    // An axis already in its last column is not stepped again, so the walk ends exactly at the
    // last column whatever the rounding.
    const int a = (at[0] == last[0]) ? 1 : (at[1] == last[1]) ? 0 : (next[0] < next[1] ? 0 : 1);
    at[a] += step[a];
    next[a] += every[a];
    out.push_back(key(at[0], at[1]));
  }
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
      // The last entry has filled the gap, so removal shifts nothing but does not keep the list's
      // order.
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
  // Waits until the loop is done, because compacting replaces the table that the cells above live
  // in. 5000 empty of 9000 used columns compacts; 5000 of 12000 does not.
  if (empty_ > 4096 && empty_ * 2 > used_) compact();
}

// Overwrites the stored copies only. A collider whose range has changed must be removed with the
// old range and inserted with the new one.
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
