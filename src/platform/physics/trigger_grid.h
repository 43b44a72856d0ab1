#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/physics/bounds.h"
#include "platform/physics/grid_columns.h"

namespace fm {

// What the grid keeps of a collider in each column it covers: enough for
// the first test, so that looking at the neighbours of a sense reads one
// short list a column and nothing else.
// 24 bytes: an ant's sense covers several columns.
struct GridEntry {
  int id = -1;
  glm::vec3 center{0.0f};
  float radius = 0.0f;      // of a sphere round the whole shape
  uint32_t owner : 31 = 0;  // a number for the object: colliders of one object never meet
  uint32_t sphere : 1 = 0;  // the shape is that sphere: the first test is the last
};

// A spatial hash of colliders by grid columns, kept up to date at every
// move: the solid primitives, for ray casts, box overlaps and bringing
// bodiless solids into Bullet, all of which may come between steps (trigger
// contacts, found once a step, use the ContactGrid). A query looks only at
// the columns it covers, so its cost does not grow with the number of
// things elsewhere. A box that would cover very many columns goes on a side
// list that every query sees.
class TriggerGrid : public GridColumns {
 public:
  explicit TriggerGrid(float cell_size);

  // `range` must be what range_of gave for the box when it was inserted.
  void insert(const GridEntry& entry, const CellRange& range);
  void remove(int id, const CellRange& range);
  // Refreshes the entry in the columns it is already in.
  void update(const GridEntry& entry, const CellRange& range);

  // Calls `visit(entry)` for every entry in the columns of `range` and on
  // the side list; one that covers several of them is visited once for each.
  template <class Visit>
  void query(const CellRange& range, Visit&& visit) const {
    for (const GridEntry& e : big_) visit(e);
    if (is_big(range)) {
      for (const Cell& cell : table_)
        for (const GridEntry& e : cell.entries) visit(e);
      return;
    }
    for (int x = range.x0; x <= range.x1; ++x)
      for (int z = range.z0; z <= range.z1; ++z) {
        if (const Cell* cell = find(key(x, z)))
          for (const GridEntry& e : cell->entries) visit(e);
      }
  }

  // Whether `test(entry)` holds for some entry query(range) would visit;
  // stops at the first.
  template <class Test>
  bool any(const CellRange& range, Test&& test) const {
    for (const GridEntry& e : big_) {
      if (test(e)) return true;
    }
    if (is_big(range)) {
      for (const Cell& cell : table_)
        for (const GridEntry& e : cell.entries) {
          if (test(e)) return true;
        }
      return false;
    }
    for (int x = range.x0; x <= range.x1; ++x)
      for (int z = range.z0; z <= range.z1; ++z) {
        if (const Cell* cell = find(key(x, z)))
          for (const GridEntry& e : cell->entries) {
            if (test(e)) return true;
          }
      }
    return false;
  }

  // Calls `visit(entry)` for every entry in the columns that the segment
  // from `from` to `to` crosses, and on the side list; an entry may be
  // visited more than once. The segment is cut to the columns ever used, so
  // that a ray from the camera to the far distance costs the ground crossed.
  template <class Visit>
  void query_segment(const glm::vec3& from, const glm::vec3& to, Visit&& visit) const {
    for (const GridEntry& e : big_) visit(e);
    thread_local std::vector<uint64_t> crossed;
    columns_on_segment(from, to, crossed);
    for (uint64_t k : crossed) {
      if (const Cell* cell = find(k))
        for (const GridEntry& e : cell->entries) visit(e);
    }
  }

  // Hints to the processor that a query of `range` is coming: first the
  // columns' places in the table, then (a little later) their lists.
  void prefetch_columns(const CellRange& range) const;
  void prefetch_lists(const CellRange& range) const;

 private:
  static constexpr int64_t max_cells_per_box = 256;
  static constexpr uint64_t no_key = ~uint64_t(0);
  struct Cell {
    uint64_t key = no_key;
    std::vector<GridEntry> entries;
  };
  static uint64_t key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }
  size_t slot_of(uint64_t k) const { return size_t((k * 0x9e3779b97f4a7c15ull) >> shift_); }
  const Cell* find(uint64_t k) const;
  Cell& find_or_add(uint64_t k);
  void grow();
  bool is_big(const CellRange& range) const { return range.count() > max_cells_per_box; }

  void release_if_empty(Cell& cell);
  void columns_on_segment(const glm::vec3& from, const glm::vec3& to, std::vector<uint64_t>& out) const;
  void compact();

  // Open addressing. A column left empty gives back its list at once; once
  // empty columns are most of the table, it is laid out again without them,
  // so that the grid's memory follows where colliders are now, not all the
  // ground they ever covered. Never during a query.
  std::vector<Cell> table_;
  size_t used_ = 0;
  size_t empty_ = 0;  // of the used columns
  int shift_ = 64;
  std::vector<GridEntry> big_;
  // Every column an entry was ever put in lies inside (empty at first).
  CellRange ever_used_;
};

}  // namespace fm
