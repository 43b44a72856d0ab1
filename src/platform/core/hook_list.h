#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace fm {

// The components that want one hook (tick, fixed tick, late tick), in the
// order they were created. A component that goes leaves a hole that the
// walk passes over, found through the place the component keeps of itself;
// the holes are closed up once they are many. So a frame in which a few of
// a hundred thousand markers go costs in proportion to the few.
class HookList {
 public:
  explicit HookList(int hook) : hook_(hook) {}

  void add(Component& c) {
    c.hook_slots_[hook_] = uint32_t(slots_.size());
    slots_.push_back(&c);
  }
  void remove(Component& c) {
    uint32_t& slot = c.hook_slots_[hook_];
    if (slot >= slots_.size() || slots_[slot] != &c) return;
    slots_[slot] = nullptr;
    slot = Component::no_hook_slot;
    ++holes_;
  }
  // The walk: the list does not change while it is walked.
  template <class Visit>
  void for_each(Visit&& visit) const {
    for (Component* c : slots_) {
      if (c) visit(*c);
    }
  }
  // Closes the holes once they are a quarter of the list: each hole is
  // then paid for by a few moves of those behind it.
  void close_holes_if_many() {
    if (holes_ * 4 <= slots_.size() + 64) return;
    size_t kept = 0;
    for (Component* c : slots_) {
      if (!c) continue;
      c->hook_slots_[hook_] = uint32_t(kept);
      slots_[kept++] = c;
    }
    slots_.resize(kept);
    holes_ = 0;
  }
  size_t size() const { return slots_.size() - holes_; }

 private:
  int hook_;
  std::vector<Component*> slots_;
  size_t holes_ = 0;
};

}  // namespace fm
