#pragma once
#include <chrono>
#include <cstdint>

namespace fm {

// The one clock of the game: frame time, the fixed physics step, game time
// and the fixed-step clock. In manual mode every frame lasts the same game
// time (tests, --headless); otherwise frames follow the wall clock.
class Clock {
 public:
  static constexpr float default_fixed_step = 0.02f;
  // A wall-clock frame longer than this is cut short, so a stall does not
  // make the physics run a long burst of catch-up steps. Manual frames are
  // taken as asked.
  static constexpr float max_frame_time = 0.5f;
  // On the wall clock the world is never stepped in longer frames than
  // this (a headless frame's length): a slowly drawn frame, or one at x4,
  // is simulated as several of these.
  static constexpr float longest_simulated_frame = 0.02f;

  void set_manual(float frame_time) {
    manual_ = true;
    manual_frame_time_ = frame_time;
  }
  void set_real_time() {
    manual_ = false;
    last_wall_ = {};
  }
  bool is_manual() const { return manual_; }

  // Starts a drawn frame: measures its length once and splits its game
  // time into at least `sub_frames` simulated frames of equal length (more
  // than one at a higher game speed, so the world steps as it does at 1x;
  // on the wall clock as many as keep them within longest_simulated_frame).
  void begin_frame(int sub_frames = 1);
  // Starts the next simulated frame of the drawn frame: advances game time
  // and the fixed-step budget. False once every one has run.
  bool begin_sub_frame();
  // Drops the simulated frames not yet run (a scene is about to change).
  void skip_sub_frames() { sub_frames_left_ = 0; }
  bool last_sub_frame() const { return sub_frames_left_ == 0; }
  // True while another fixed step is due this frame; advances the
  // fixed-step clock by one step each time.
  bool take_fixed_step();

  // Seconds of the current frame; inside a fixed tick, the fixed step.
  float delta_time() const { return in_fixed_step_ ? fixed_step_ : frame_time_; }
  float frame_time() const { return frame_time_; }
  // The drawn frame's length before the time scale: wall (or manual)
  // seconds, which go on while the game is paused.
  float unscaled_frame_time() const { return raw_frame_time_; }
  float fixed_delta_time() const { return fixed_step_; }
  // Game seconds since start, at the start of this frame (inside a fixed
  // tick, the fixed-step clock).
  float time() const { return static_cast<float>(in_fixed_step_ ? fixed_time_ : time_); }
  double time_precise() const { return time_; }
  float fixed_time() const { return static_cast<float>(fixed_time_); }
  // Simulated frames so far; timed routines wait by these.
  uint64_t frame_count() const { return frame_count_; }
  // Drawn frames so far: what a camera saw is judged by these.
  uint64_t drawn_frame_count() const { return drawn_frame_count_; }
  void end_fixed_steps() { in_fixed_step_ = false; }
  // Scale of game time against wall or manual time (0 pauses the game).
  void set_time_scale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }
  float time_scale() const { return time_scale_; }

 private:
  bool manual_ = true;
  float manual_frame_time_ = 1.0f / 60.0f;
  float fixed_step_ = default_fixed_step;
  float time_scale_ = 1.0f;
  float frame_time_ = 0.0f;
  float raw_frame_time_ = 0.0f;
  double time_ = 0.0;
  double fixed_time_ = 0.0;
  bool in_fixed_step_ = false;
  uint64_t frame_count_ = 0;
  uint64_t drawn_frame_count_ = 0;
  int sub_frames_left_ = 0;
  std::chrono::steady_clock::time_point last_wall_{};
};

}  // namespace fm
