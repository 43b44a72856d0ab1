#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vector_relational.hpp>
#include <limits>
#include <vector>

#include "platform/physics/grid_columns.h"

namespace fm {

// What the contact grid keeps of a collider, in the column of its centre
// or, for a bigger one, in each column its box covers: enough for the
// first test and for telling which query looks at the pair. 32 bytes.
struct ContactEntry {
  glm::vec3 center{0.0f};
  float radius = 0.0f;      // of a sphere round the whole shape
  int id = -1;              // -1: a collider that moved on since its layout was made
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
// flat arrays by a counting sort: those that moved lately anew once a step
// before the contact queries (`build`), those that have lain still for a
// while (markers, stored food) in a layout of their own, made again only
// when enough of them moved on or joined. The moving ones are also kept on
// a list of their own, so that a step's layout costs what moved lately,
// however many markers lie still. The columns index is a dense table over the
// ground now covered (coarser when that is very sparse): nothing is kept
// per column, and the memory follows the colliders now present, not the
// ground they once covered.
//
// A collider whose sphere fits in half a column is kept once, in its
// centre's column; queries reach half a column past their box to meet it.
// A bigger one is kept in every column its box covers, and one that would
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

  // Calls `visit(entry)` once for every collider that may overlap `box`
  // (the sphere round its shape reaches the columns the box covers), as
  // of the last build; entries whose id is -1 are to be passed over.
  template <class Visit>
  void query(const Bounds& box, Visit&& visit) const {
    query_layout(moving_, false, box, visit);
    query_layout(resting_, true, box, visit);
  }

  // Gathers what query(box) visits that is neither `owner`'s nor had its
  // pairs looked at by a query up to `turn`, and whose sphere reaches the
  // box: a column is coarse beside a marker, and what lies in the columns
  // round an ant but out of its reach would cost every asker a test.
  void gather(const Bounds& box, uint32_t turn, uint32_t owner, std::vector<const ContactEntry*>& out) const {
    query(box, [&](const ContactEntry& e) {
      if (at_or_before(e.turn, turn) || e.owner == owner || e.id < 0) return;
      const glm::vec3 r(e.radius);
      if (glm::any(glm::lessThan(e.center + r, box.min)) || glm::any(glm::greaterThan(e.center - r, box.max))) return;
      out.push_back(&e);
    });
  }

  // Heap bytes the grid holds, for measuring.
  size_t bytes_held() const;

 private:
  static constexpr int64_t max_cells_per_box = 256;
  // Builds without a move after which a collider counts as lying still.
  static constexpr uint32_t still_after = 64;
  static constexpr uint32_t not_moving = ~0u;
  struct Member {
    ContactEntry entry;
    CellRange cells;                  // the one column of its centre, or those its box covers
    uint32_t set_at = 0;              // the build count when it last moved
    uint32_t moving_at = not_moving;  // its place in `moving_ids_` while not resting
    bool big = false;                 // on the side list
    bool resting = false;             // in the layout of those lying still
  };
  static bool is_big(const CellRange& range) { return range.count() > max_cells_per_box; }
  static uint16_t column_tag(int x, int z) { return uint16_t((uint32_t(x) & 0xffu) | (uint32_t(z) & 0xffu) << 8); }
  static CellRange nothing_spanned() {
    return CellRange{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::min()};
  }
  static void widen(CellRange& span, const CellRange& cells) {
    span.x0 = std::min(span.x0, cells.x0);
    span.z0 = std::min(span.z0, cells.z0);
    span.x1 = std::max(span.x1, cells.x1);
    span.z1 = std::max(span.z1, cells.z1);
  }

  // One layout: the colliders of one kind by column.
  struct Layout {
    // The columns covered, the table's bucket of 2^coarse x 2^coarse
    // columns each, and each bucket's entries, from starts[b] to starts[b + 1].
    CellRange covered;
    float single_reach = 0.0f;  // the largest radius of those kept in one column
    int coarse = 0;
    uint32_t row_length = 0;
    std::vector<ContactEntry> entries;
    std::vector<uint32_t> starts;
    std::vector<ContactEntry> big;

    uint32_t bucket(int x, int z) const {
      return (uint32_t(x - covered.x0) >> coarse) * row_length + (uint32_t(z - covered.z0) >> coarse);
    }
    template <class Visit>
    void query(const CellRange& range, Visit& visit) const {
      for (const ContactEntry& e : big) visit(e);
      const int x0 = std::max(range.x0, covered.x0), x1 = std::min(range.x1, covered.x1);
      const int z0 = std::max(range.z0, covered.z0), z1 = std::min(range.z1, covered.z1);
      if (x0 > x1 || z0 > z1) return;
      const uint32_t span_x = uint32_t(range.x1 - range.x0), span_z = uint32_t(range.z1 - range.z0);
      const uint32_t first_row = uint32_t(x0 - covered.x0) >> coarse, last_row = uint32_t(x1 - covered.x0) >> coarse;
      const uint32_t first_col = uint32_t(z0 - covered.z0) >> coarse, last_col = uint32_t(z1 - covered.z0) >> coarse;
      for (uint32_t row = first_row; row <= last_row; ++row) {
        // A row's buckets lie side by side: one run of entries.
        const uint32_t end = starts[row * row_length + last_col + 1];
        for (uint32_t i = starts[row * row_length + first_col]; i < end; ++i) {
          const ContactEntry& e = entries[i];
          const uint32_t dx = uint8_t(uint32_t(e.column & 0xffu) - uint32_t(range.x0));
          const uint32_t dz = uint8_t(uint32_t(e.column >> 8) - uint32_t(range.z0));
          // In the range, and taken in the first of its columns there:
          // where x and z are each its first or the range's.
          const uint8_t must_be_first = uint8_t((dx != 0 ? 1 : 0) | (dz != 0 ? 2 : 0));
          if (dx <= span_x && dz <= span_z && (e.first & must_be_first) == must_be_first) visit(e);
        }
      }
    }
    void lay_out(const std::vector<const Member*>& members, const CellRange& spanned, size_t expected);
    size_t lay_out_table(const CellRange& spanned, size_t expected);
    void count_into_buckets(const std::vector<const Member*>& members, size_t buckets);
    void spread_into_buckets(const std::vector<const Member*>& members);
    void forget(const Member& m);
    void give_back_spare();
    size_t bytes_held() const;
  };

  template <class Visit>
  void query_layout(const Layout& layout, bool resting, const Bounds& box, Visit& visit) const {
    // A collider kept in one column may reach past it by its radius.
    const float r = layout.single_reach;
    const CellRange range{column(box.min.x - r), column(box.min.z - r), column(box.max.x + r), column(box.max.z + r)};
    if (!is_big(range)) {
      layout.query(range, visit);
      return;
    }
    for (const Member& m : members_) {
      if (m.resting == resting) visit(m.entry);  // each once, whatever its columns
    }
  }
  int index_of(int id) const { return id >= 0 && size_t(id) < index_of_.size() ? index_of_[size_t(id)] : -1; }
  void leave_resting(Member& m);
  void note_moving(Member& m);
  // The moving member `moving_ids_[k]` names, or null for a stale entry.
  Member* moving_member(size_t k);
  void look_for_still_members();

  float half_cell_;
  std::vector<Member> members_;
  std::vector<int> index_of_;  // by id, -1 for none
  // Ids of the members not resting, each once where `moving_at` points;
  // those of members gone or come to rest since stay until the next look
  // for still members.
  std::vector<int> moving_ids_;
  std::vector<const Member*> chosen_;  // the members a layout is made of
  bool changed_ = true;
  uint32_t first_turn_ = 1;
  uint32_t next_turn_ = 1;
  uint32_t builds_ = 0;
  // Holds every column a moving member off the side list is in: widened as
  // they move, and made tight again every so many builds.
  CellRange spanned_ = nothing_spanned();
  Layout moving_;
  Layout resting_;
  size_t resting_count_ = 0;
  size_t resting_gone_ = 0;  // moved on or removed since the resting layout was made
  bool resting_stale_ = false;
};

}  // namespace fm
