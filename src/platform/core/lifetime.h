#pragma once
#include <cstdint>
#include <vector>

namespace fm {

// Identity of an engine-owned thing (scene object or component) that
// references can test for staleness. Each live thing holds a slot; when it
// is deleted the slot's generation moves on, so every Ref to it reads empty
// from then on without the thing having to know its referrers.
class Lifetime {
 public:
  Lifetime();
  // A copy is a new thing with an identity of its own.
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  ~Lifetime();

  uint32_t lifetime_slot() const { return slot_; }
  uint32_t lifetime_generation() const { return generation_; }

  static bool is_alive(uint32_t slot, uint32_t generation) {
    return slot < generations_.size() && generations_[slot] == generation;
  }

 private:
  uint32_t slot_;
  uint32_t generation_;

  static inline std::vector<uint32_t> generations_;
  static inline std::vector<uint32_t> free_slots_;
};

}  // namespace fm
