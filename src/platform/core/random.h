#pragma once
#include <cstdint>

namespace fm {

// The world's seeded random generator (xoshiro128**): the same seed and the
// same calls give the same numbers on every platform.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  uint32_t next_u32();
  // Uniform in [min, max], both ends included (either order).
  float range(float min, float max);
  // Uniform in [min, max), upper end excluded; min when max <= min.
  int range(int min, int max);
  // Uniform in [0, 1], both ends included.
  float value() { return range(0.0f, 1.0f); }

 private:
  uint64_t seed_ = 1;
  uint32_t state_[4]{};
};

}  // namespace fm
