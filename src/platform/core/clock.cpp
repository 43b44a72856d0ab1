#include "platform/core/clock.h"

#include <algorithm>
#include <cmath>

namespace fm {

void Clock::begin_frame(int sub_frames) {
  float raw;
  if (manual_) {
    raw = manual_frame_time_;
  } else {
    const auto now = std::chrono::steady_clock::now();
    raw = last_wall_ == std::chrono::steady_clock::time_point{}
              ? manual_frame_time_
              : std::chrono::duration<float>(now - last_wall_).count();
    last_wall_ = now;
    raw = std::min(raw, max_frame_time);
  }
  raw_frame_time_ = raw;
  const float game = raw * time_scale_;
  sub_frames_left_ = std::max(sub_frames, 1);
  if (!manual_)
    sub_frames_left_ = std::max(sub_frames_left_, static_cast<int>(std::ceil(game / longest_simulated_frame - 1e-4f)));
  frame_time_ = game / static_cast<float>(sub_frames_left_);
  ++drawn_frame_count_;
}

bool Clock::begin_sub_frame() {
  if (sub_frames_left_ <= 0) return false;
  --sub_frames_left_;
  time_ += frame_time_;
  ++frame_count_;
  return true;
}

bool Clock::take_fixed_step() {
  // A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
  if (fixed_time_ + fixed_step_ > time_ + 1e-9) {
    in_fixed_step_ = false;
    return false;
  }
  fixed_time_ += fixed_step_;
  in_fixed_step_ = true;
  return true;
}

}  // namespace fm
