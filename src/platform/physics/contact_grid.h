#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/grid_columns.h"

namespace fm {

// What the contact grid keeps of a collider, in the column of its centre
// or, for one too big for that, in each column its box covers: enough for
// the first test and for telling which query looks at the pair. 32 bytes.
struct ContactEntry {
  glm::vec3 center{0.0f};
  float radius = 0.0f;  // of a sphere round the whole shape
  int id = -1;
  uint32_t owner : 31 = 0;  // a number for the object: colliders of one object never meet
  uint32_t sphere : 1 = 0;  // the shape is that sphere: the first test is the last
  // Which moved object's query this step looks at the collider's pairs
  // (see ContactGrid::start_turns); older numbers mean none.
  uint32_t turn = 0;
  uint16_t column = 0;  // low bits of the column's x and z
  uint8_t first = 3;    // bit 0: the collider's first column in x; bit 1: in z
  uint8_t trigger = 0;  // solids meet only triggers
};

// The colliders that can have trigger contacts, laid out by grid column in
// one array, made anew from the colliders present (`build`) once per step
// before the contact queries, by a counting sort. The columns index is a
// dense table over the ground now covered (coarser when that is very
// sparse): nothing is kept per column, and the memory follows the
// colliders now present, not the ground they once covered.
//
// A collider whose sphere fits in half a column is kept once, in its
// centre's column; queries reach half a column further to meet it. A
// bigger one is kept in every column its box covers, and one that would
// cover very many on a side list that every query sees.
class ContactGrid : public GridColumns {
 public:
  explicit ContactGrid(float cell_size) : GridColumns(cell_size), half_cell_(cell_size * 0.5f) {}

  // Takes in a collider, or its new place (`entry.id` names it); `box` is
  // its bounds. Seen by queries after the next build.
  void set(const ContactEntry& entry, const Bounds& box);
  void remove(int id);
  bool contains(int id) const { return index_of(id) >= 0; }
  const ContactEntry& entry_of(int id) const { return members_[size_t(index_of(id))].entry; }

  // The columns to ask for what may overlap `box`.
  CellRange reach_of(const Bounds& box) const {
    return CellRange{column(box.min.x - half_cell_), column(box.min.z - half_cell_), column(box.max.x + half_cell_),
                     column(box.max.z + half_cell_)};
  }

  // Numbers the moved objects' queries of one step: the first of `count`
  // consecutive turns is returned. A collider given a turn (`set_turn`)
  // has its pairs with later turns and with unmoved colliders looked at by
  // its own object's query, so that each pair is looked at once.
  uint32_t start_turns(size_t count);
  void set_turn(int id, uint32_t turn);
  // Whether the collider's pairs were looked at by a query before `turn`.
  bool had_turn_before(int id, uint32_t turn) const {
    const int i = index_of(id);
    return i >= 0 && members_[size_t(i)].entry.turn >= first_turn_ && members_[size_t(i)].entry.turn < turn;
  }
  // Whether an entry's pairs were (or are being) looked at by a query up to `turn`.
  bool at_or_before(uint32_t entry_turn, uint32_t turn) const {
    return entry_turn >= first_turn_ && entry_turn <= turn;
  }

  // Lays the colliders out by column, if anything changed since last time.
  void build();

  // Calls `visit(entry)` once for every collider kept in the columns of
  // `range` (see reach_of), as of the last build.
  template <class Visit>
  void query(const CellRange& range, Visit&& visit) const {
    if (is_big(range)) {
      for (const Member& m : members_) visit(m.entry);  // each once, whatever its columns
      return;
    }
    for (const ContactEntry& e : big_) visit(e);
    const int x0 = std::max(range.x0, covered_.x0), x1 = std::min(range.x1, covered_.x1);
    const int z0 = std::max(range.z0, covered_.z0), z1 = std::min(range.z1, covered_.z1);
    if (x0 > x1 || z0 > z1) return;
    const uint32_t span_x = uint32_t(range.x1 - range.x0), span_z = uint32_t(range.z1 - range.z0);
    const uint32_t first_row = uint32_t(x0 - covered_.x0) >> coarse_, last_row = uint32_t(x1 - covered_.x0) >> coarse_;
    const uint32_t first_col = uint32_t(z0 - covered_.z0) >> coarse_, last_col = uint32_t(z1 - covered_.z0) >> coarse_;
    for (uint32_t row = first_row; row <= last_row; ++row) {
      // A row's buckets lie side by side: one run of entries.
      const uint32_t end = starts_[row * row_length_ + last_col + 1];
      for (uint32_t i = starts_[row * row_length_ + first_col]; i < end; ++i) {
        const ContactEntry& e = entries_[i];
        const uint32_t dx = uint8_t(uint32_t(e.column & 0xffu) - uint32_t(range.x0));
        const uint32_t dz = uint8_t(uint32_t(e.column >> 8) - uint32_t(range.z0));
        // In the range, and taken in the first of its columns there: where
        // x and z are each its first or the range's.
        const uint8_t must_be_first = uint8_t((dx != 0 ? 1 : 0) | (dz != 0 ? 2 : 0));
        if (dx <= span_x && dz <= span_z && (e.first & must_be_first) == must_be_first) visit(e);
      }
    }
  }

  // Gathers what query(range) visits that is neither `owner`'s nor had
  // its pairs looked at by a query up to `turn`.
  void gather(const CellRange& range, uint32_t turn, uint32_t owner, std::vector<const ContactEntry*>& out) const {
    query(range, [&](const ContactEntry& e) {
      if (!at_or_before(e.turn, turn) && e.owner != owner) out.push_back(&e);
    });
  }

  // Heap bytes the grid holds, for measuring.
  size_t bytes_held() const;

 private:
  static constexpr int64_t max_cells_per_box = 256;
  struct Member {
    ContactEntry entry;
    CellRange cells;  // the one column of its centre, or those its box covers
    bool big = false;  // on the side list
  };
  static bool is_big(const CellRange& range) { return range.count() > max_cells_per_box; }
  static uint16_t column_tag(int x, int z) { return uint16_t((uint32_t(x) & 0xffu) | (uint32_t(z) & 0xffu) << 8); }
  uint32_t bucket(int x, int z) const {
    return (uint32_t(x - covered_.x0) >> coarse_) * row_length_ + (uint32_t(z - covered_.z0) >> coarse_);
  }
  int index_of(int id) const { return id >= 0 && size_t(id) < index_of_.size() ? index_of_[size_t(id)] : -1; }
  static CellRange nothing_spanned() {
    return CellRange{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::min()};
  }
  void widen_span(const CellRange& cells) {
    spanned_.x0 = std::min(spanned_.x0, cells.x0);
    spanned_.z0 = std::min(spanned_.z0, cells.z0);
    spanned_.x1 = std::max(spanned_.x1, cells.x1);
    spanned_.z1 = std::max(spanned_.z1, cells.z1);
  }
  size_t lay_out_table();
  void count_into_buckets(size_t buckets);
  void spread_into_buckets();
  void give_back_spare();

  float half_cell_;
  std::vector<Member> members_;
  std::vector<int> index_of_;  // by id, -1 for none
  bool changed_ = true;
  // Holds every column a member off the side list is in: widened as they
  // move, and made tight again every so many builds.
  CellRange spanned_ = nothing_spanned();
  uint32_t builds_ = 0;
  uint32_t first_turn_ = 1;
  uint32_t next_turn_ = 1;

  // As of the last build: the columns covered, the table's bucket of
  // 2^coarse_ x 2^coarse_ columns each, and each bucket's entries, from
  // starts_[b] to starts_[b + 1].
  CellRange covered_;
  int coarse_ = 0;
  uint32_t row_length_ = 0;
  std::vector<ContactEntry> entries_;
  std::vector<uint32_t> starts_;
  std::vector<ContactEntry> big_;
};

}  // namespace fm
