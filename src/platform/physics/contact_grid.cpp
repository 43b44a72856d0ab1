#include "platform/physics/contact_grid.h"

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
  if (m.resting) leave_resting(m);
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
  if (!m.big) widen(spanned_, m.cells);
  m.set_at = builds_;
  note_moving(m);
  changed_ = true;
}

void ContactGrid::note_moving(Member& m) {
  if (m.moving_at != not_moving) return;
  m.moving_at = uint32_t(moving_ids_.size());
  moving_ids_.push_back(m.entry.id);
}

ContactGrid::Member* ContactGrid::moving_member(size_t k) {
  const int i = index_of(moving_ids_[k]);
  if (i < 0) return nullptr;
  Member& m = members_[size_t(i)];
  return m.moving_at == k ? &m : nullptr;
}

void ContactGrid::remove(int id) {
  const int i = index_of(id);
  if (i < 0) return;
  if (members_[size_t(i)].resting) leave_resting(members_[size_t(i)]);
  index_of_[size_t(id)] = -1;
  if (size_t(i) + 1 != members_.size()) {
    members_[size_t(i)] = members_.back();
    index_of_[size_t(members_[size_t(i)].entry.id)] = i;
  }
  members_.pop_back();
  changed_ = true;
}

// Its place in the resting layout is blanked out at once; once many are,
// that layout is made again.
void ContactGrid::leave_resting(Member& m) {
  resting_.forget(m);
  m.resting = false;
  --resting_count_;
  ++resting_gone_;
  if (resting_gone_ * 4 > resting_count_ + 64) resting_stale_ = true;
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
  if (++builds_ % still_after == 0) look_for_still_members();
  if (resting_stale_) {
    CellRange spanned = nothing_spanned();
    chosen_.clear();
    for (const Member& m : members_) {
      if (!m.resting) continue;
      chosen_.push_back(&m);
      if (!m.big) widen(spanned, m.cells);
    }
    resting_.lay_out(chosen_, spanned, resting_count_);
    resting_gone_ = 0;
    resting_stale_ = false;
  }
  chosen_.clear();
  for (size_t k = 0; k < moving_ids_.size(); ++k) {
    if (const Member* m = moving_member(k)) chosen_.push_back(m);
  }
  moving_.lay_out(chosen_, spanned_, moving_.entries.size());
  if (members_.capacity() > 1024 && members_.capacity() > 4 * members_.size()) members_.shrink_to_fit();
}

// Now and then: what has not moved for a while joins the resting layout,
// and the moving one is cut back to the ground its members now cover.
// The moving list loses its stale entries on the way.
void ContactGrid::look_for_still_members() {
  spanned_ = nothing_spanned();
  size_t kept = 0;
  for (size_t k = 0; k < moving_ids_.size(); ++k) {
    Member* m = moving_member(k);
    if (!m) continue;
    if (builds_ - m->set_at >= still_after) {
      m->resting = true;
      m->moving_at = not_moving;
      ++resting_count_;
      resting_stale_ = true;
      continue;
    }
    if (!m->big) widen(spanned_, m->cells);
    m->moving_at = uint32_t(kept);
    moving_ids_[kept++] = m->entry.id;
  }
  moving_ids_.resize(kept);
}

void ContactGrid::Layout::lay_out(const std::vector<const Member*>& members, const CellRange& spanned,
                                  size_t expected) {
  count_into_buckets(members, lay_out_table(spanned, expected));
  spread_into_buckets(members);
  give_back_spare();
}

// The table spans the columns covered, with about a bucket for each four
// entries at most: over sparse ground a bucket takes in 2 x 2 columns, or
// 4 x 4, and so on. Returns the number of buckets.
size_t ContactGrid::Layout::lay_out_table(const CellRange& spanned, size_t expected) {
  coarse = 0;
  row_length = 0;
  covered = CellRange{};
  if (spanned.x0 > spanned.x1) return 0;
  covered = spanned;
  // Every bucket costs its share of the sort, every entry of a neighbouring
  // column a look in a query: about four buckets an entry.
  const int64_t limit = std::max<int64_t>(int64_t(expected) * 4, 16);
  const int64_t rows = int64_t(covered.x1) - covered.x0 + 1, length = int64_t(covered.z1) - covered.z0 + 1;
  while (((rows - 1) >> coarse) + 1 > limit / (((length - 1) >> coarse) + 1)) ++coarse;
  row_length = uint32_t(((length - 1) >> coarse) + 1);
  return size_t(((rows - 1) >> coarse) + 1) * row_length;
}

// A counting sort by bucket: first how many entries each bucket gets,
// added up so that starts[b] is where bucket b ends.
void ContactGrid::Layout::count_into_buckets(const std::vector<const Member*>& members, size_t buckets) {
  starts.assign(buckets + 1, 0);
  single_reach = 0.0f;
  size_t total = 0;
  for (const Member* member : members) {
    const Member& m = *member;
    if (m.big) continue;
    if (m.cells.x0 == m.cells.x1 && m.cells.z0 == m.cells.z1) {
      ++starts[bucket(m.cells.x0, m.cells.z0)];
      ++total;
      single_reach = std::max(single_reach, m.entry.radius);
      continue;
    }
    for (int x = m.cells.x0; x <= m.cells.x1; ++x)
      for (int z = m.cells.z0; z <= m.cells.z1; ++z) ++starts[bucket(x, z)];
    total += size_t(m.cells.count());
  }
  for (size_t b = 1; b < buckets; ++b) starts[b] += starts[b - 1];
  starts[buckets] = uint32_t(total);
  entries.resize(total);
}

// Then each entry goes to the end of its bucket's free room, the last
// member first, so that every starts[b] comes to where bucket b begins.
void ContactGrid::Layout::spread_into_buckets(const std::vector<const Member*>& members) {
  big.clear();
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    const Member* m = *it;
    if (m->big) {
      big.push_back(m->entry);
      continue;
    }
    ContactEntry e = m->entry;
    e.column = column_tag(m->cells.x0, m->cells.z0);
    e.first = 3;
    if (m->cells.x0 == m->cells.x1 && m->cells.z0 == m->cells.z1) {
      entries[--starts[bucket(m->cells.x0, m->cells.z0)]] = e;
      continue;
    }
    for (int x = m->cells.x1; x >= m->cells.x0; --x)
      for (int z = m->cells.z1; z >= m->cells.z0; --z) {
        e.column = column_tag(x, z);
        e.first = uint8_t((x == m->cells.x0 ? 1 : 0) | (z == m->cells.z0 ? 2 : 0));
        entries[--starts[bucket(x, z)]] = e;
      }
  }
}

// Blanks out the member's entries, found in the buckets of its columns.
void ContactGrid::Layout::forget(const Member& m) {
  const auto blank = [&m](ContactEntry& e) {
    if (e.id != m.entry.id) return;
    e.id = -1;
    e.trigger = 0;
  };
  if (m.big) {
    for (ContactEntry& e : big) blank(e);
    return;
  }
  if (starts.empty()) return;
  for (int x = m.cells.x0; x <= m.cells.x1; ++x)
    for (int z = m.cells.z0; z <= m.cells.z1; ++z) {
      if (x < covered.x0 || x > covered.x1 || z < covered.z0 || z > covered.z1) continue;
      const uint32_t b = bucket(x, z);
      for (uint32_t i = starts[b]; i < starts[b + 1]; ++i) blank(entries[i]);
    }
}

// Once the colliders are far fewer than they were, the arrays shrink.
void ContactGrid::Layout::give_back_spare() {
  const auto shrink = [](auto& v) {
    if (v.capacity() > 1024 && v.capacity() > 4 * v.size()) v.shrink_to_fit();
  };
  shrink(entries);
  shrink(starts);
  shrink(big);
}

size_t ContactGrid::Layout::bytes_held() const {
  return entries.capacity() * sizeof(ContactEntry) + starts.capacity() * sizeof(uint32_t) +
         big.capacity() * sizeof(ContactEntry);
}

size_t ContactGrid::bytes_held() const {
  return members_.capacity() * sizeof(Member) + index_of_.capacity() * sizeof(int) + moving_.bytes_held() +
         resting_.bytes_held();
}

}  // namespace fm
