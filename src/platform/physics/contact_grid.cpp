#include "platform/physics/contact_grid.h"

#include <limits>

namespace fm {

void ContactGrid::set(const ContactEntry& entry, const Bounds& box) {
  if (entry.id < 0) return;
  int i = index_of(entry.id);
  if (i < 0) {
    if (size_t(entry.id) >= index_of_.size()) index_of_.resize(size_t(entry.id) + 1, -1);
    i = int(members_.size());
    index_of_[size_t(entry.id)] = i;
    members_.emplace_back();
  }
  Member& m = members_[size_t(i)];
  const uint32_t turn = m.entry.turn;
  m.entry = entry;
  m.entry.turn = turn;
  if (entry.radius <= half_cell_) {
    const int x = column(entry.center.x), z = column(entry.center.z);
    m.cells = CellRange{x, z, x, z};
    m.big = false;
  } else {
    m.cells = range_of(box);
    m.big = is_big(m.cells);
  }
  if (!m.big) widen_span(m.cells);
  changed_ = true;
}

void ContactGrid::remove(int id) {
  const int i = index_of(id);
  if (i < 0) return;
  index_of_[size_t(id)] = -1;
  if (size_t(i) + 1 != members_.size()) {
    members_[size_t(i)] = members_.back();
    index_of_[size_t(members_[size_t(i)].entry.id)] = i;
  }
  members_.pop_back();
  changed_ = true;
}

uint32_t ContactGrid::start_turns(size_t count) {
  if (count >= std::numeric_limits<uint32_t>::max() - next_turn_) {
    // Numbers run out after some hours of play: everyone starts again.
    for (Member& m : members_) m.entry.turn = 0;
    next_turn_ = 1;
    changed_ = true;
  }
  first_turn_ = next_turn_;
  next_turn_ += uint32_t(count);
  return first_turn_;
}

void ContactGrid::set_turn(int id, uint32_t turn) {
  const int i = index_of(id);
  if (i < 0) return;
  members_[size_t(i)].entry.turn = turn;
  changed_ = true;
}

void ContactGrid::build() {
  if (!changed_) return;
  changed_ = false;
  count_into_buckets(lay_out_table());
  spread_into_buckets();
  give_back_spare();
}

// The table spans the columns now covered, with about a bucket for each
// entries at most: over sparse ground a bucket takes in 2 x 2 columns,
// or 4 x 4, and so on. Returns the number of buckets.
size_t ContactGrid::lay_out_table() {
  if (++builds_ % 64 == 0) {
    // What moved away or left no longer widens the table.
    spanned_ = nothing_spanned();
    for (const Member& m : members_) {
      if (!m.big) widen_span(m.cells);
    }
  }
  coarse_ = 0;
  row_length_ = 0;
  covered_ = CellRange{};
  if (spanned_.x0 > spanned_.x1) return 0;
  covered_ = spanned_;
  // Every bucket costs its share of the sort each step, every entry of a
  // neighbouring column a look in a query: about four buckets an entry
  // (as many as last time, or one a collider).
  const int64_t entries = int64_t(std::max(entries_.size(), members_.size()));
  const int64_t limit = std::max<int64_t>(entries * 4, 16);
  const int64_t rows = int64_t(covered_.x1) - covered_.x0 + 1, length = int64_t(covered_.z1) - covered_.z0 + 1;
  while (((rows - 1) >> coarse_) + 1 > limit / (((length - 1) >> coarse_) + 1)) ++coarse_;
  row_length_ = uint32_t(((length - 1) >> coarse_) + 1);
  return size_t(((rows - 1) >> coarse_) + 1) * row_length_;
}

// A counting sort by bucket: first how many entries each bucket gets,
// added up so that starts_[b] is where bucket b ends.
void ContactGrid::count_into_buckets(size_t buckets) {
  starts_.assign(buckets + 1, 0);
  size_t total = 0;
  for (const Member& m : members_) {
    if (m.big) continue;
    if (m.cells.x0 == m.cells.x1 && m.cells.z0 == m.cells.z1) {
      ++starts_[bucket(m.cells.x0, m.cells.z0)];
      ++total;
      continue;
    }
    for (int x = m.cells.x0; x <= m.cells.x1; ++x)
      for (int z = m.cells.z0; z <= m.cells.z1; ++z) ++starts_[bucket(x, z)];
    total += size_t(m.cells.count());
  }
  for (size_t b = 1; b < buckets; ++b) starts_[b] += starts_[b - 1];
  starts_[buckets] = uint32_t(total);
  entries_.resize(total);
}

// Then each entry goes to the end of its bucket's free room, the last
// member first, so that every starts_[b] comes to where bucket b begins.
void ContactGrid::spread_into_buckets() {
  big_.clear();
  for (auto m = members_.rbegin(); m != members_.rend(); ++m) {
    if (m->big) {
      big_.push_back(m->entry);
      continue;
    }
    ContactEntry e = m->entry;
    e.column = column_tag(m->cells.x0, m->cells.z0);
    e.first = 3;
    if (m->cells.x0 == m->cells.x1 && m->cells.z0 == m->cells.z1) {
      entries_[--starts_[bucket(m->cells.x0, m->cells.z0)]] = e;
      continue;
    }
    for (int x = m->cells.x1; x >= m->cells.x0; --x)
      for (int z = m->cells.z1; z >= m->cells.z0; --z) {
        e.column = column_tag(x, z);
        e.first = uint8_t((x == m->cells.x0 ? 1 : 0) | (z == m->cells.z0 ? 2 : 0));
        entries_[--starts_[bucket(x, z)]] = e;
      }
  }
}

// Once the colliders are far fewer than they were, their arrays shrink.
void ContactGrid::give_back_spare() {
  const auto shrink = [](auto& v) {
    if (v.capacity() > 1024 && v.capacity() > 4 * v.size()) v.shrink_to_fit();
  };
  shrink(entries_);
  shrink(starts_);
  shrink(big_);
  shrink(members_);
}

size_t ContactGrid::bytes_held() const {
  return members_.capacity() * sizeof(Member) + index_of_.capacity() * sizeof(int) +
         entries_.capacity() * sizeof(ContactEntry) + starts_.capacity() * sizeof(uint32_t) +
         big_.capacity() * sizeof(ContactEntry);
}

}  // namespace fm
