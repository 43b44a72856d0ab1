#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace fm {

// A sorted set of small ids that keeps its first few inside itself: a
// sense overlaps a handful of markers, and reading them should not cost a
// trip to the heap.
class IdSet {
 public:
  IdSet() = default;
  IdSet(const IdSet& other) { *this = other; }
  IdSet& operator=(const IdSet& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  IdSet(IdSet&&) noexcept = default;
  IdSet& operator=(IdSet&&) noexcept = default;

  const int* begin() const { return spilled() ? heap_->data() : local_.data(); }
  const int* end() const { return begin() + size(); }
  size_t size() const { return spilled() ? heap_->size() : count_; }
  bool empty() const { return size() == 0; }
  bool contains(int id) const { return std::binary_search(begin(), end(), id); }

  void insert(int id) {
    if (contains(id)) return;
    if (!spilled() && count_ < local_.size()) {
      int* place = std::lower_bound(local_.data(), local_.data() + count_, id);
      std::copy_backward(place, local_.data() + count_, local_.data() + count_ + 1);
      *place = id;
      ++count_;
      return;
    }
    if (!spilled()) spill();
    heap_->insert(std::lower_bound(heap_->begin(), heap_->end(), id), id);
  }
  void erase(int id) {
    if (spilled()) {
      auto found = std::lower_bound(heap_->begin(), heap_->end(), id);
      if (found != heap_->end() && *found == id) heap_->erase(found);
      return;
    }
    int* last = local_.data() + count_;
    int* found = std::lower_bound(local_.data(), last, id);
    if (found == last || *found != id) return;
    std::copy(found + 1, last, found);
    --count_;
  }
  // Replaces the contents with the sorted, unique ids of [first, last).
  void assign(const int* first, const int* last) {
    const size_t n = size_t(last - first);
    if (n <= local_.size()) {
      std::copy(first, last, local_.data());
      heap_.reset();
      count_ = uint8_t(n);
      is_spilled_ = false;
      return;
    }
    if (!heap_) heap_ = std::make_unique<std::vector<int>>();
    heap_->assign(first, last);
    is_spilled_ = true;
  }
  void clear() { assign(nullptr, nullptr); }

 private:
  bool spilled() const { return is_spilled_; }
  void spill() {
    heap_ = std::make_unique<std::vector<int>>(local_.data(), local_.data() + count_);
    is_spilled_ = true;
  }

  std::array<int, 7> local_{};
  uint8_t count_ = 0;
  bool is_spilled_ = false;
  std::unique_ptr<std::vector<int>> heap_;  // a pointer: most sets never spill
};

}  // namespace fm
