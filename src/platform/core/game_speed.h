#pragma once
#include <cstdint>

namespace fm {

class Clock;

// How fast game time runs against wall time (or a headless frame): the
// player's speed of 1, 2 or 4, and pauses. Several things can pause at
// once (the pause menu, a window that lost focus); the game runs again
// only when none does. Owned by the engine, which hands the scale to the
// clock at the start of every frame, so it survives scene loads.
class GameSpeed {
 public:
  enum class Reason : uint8_t { menu = 1, focus = 2 };
  static constexpr float speeds[] = {1.0f, 2.0f, 4.0f};

  float speed() const { return speed_; }
  // Speeds other than 1, 2 and 4 are refused (false, nothing changes).
  bool set_speed(float speed);
  // 1, 2, 4, then 1 again: the speed button and key.
  void next_speed();

  bool paused() const { return reasons_ != 0; }
  bool paused_for(Reason reason) const { return (reasons_ & bit(reason)) != 0; }
  void set_paused(Reason reason, bool paused);

  // What the clock multiplies frame time with: 0 while paused.
  float time_scale() const { return paused() ? 0.0f : speed_; }
  // Simulated frames per drawn frame: one per unit of speed, so that a
  // faster game takes more steps of the usual length, not longer ones.
  int sub_frames() const { return paused() ? 1 : static_cast<int>(speed_); }

 private:
  static uint8_t bit(Reason reason) { return static_cast<uint8_t>(reason); }

  float speed_ = 1.0f;
  uint8_t reasons_ = 0;
};

}  // namespace fm
