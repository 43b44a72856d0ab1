#pragma once
#include <deque>
#include <string>
#include <vector>

#include "gameflow/colony_sample.h"
#include "platform/core/component.h"

namespace fm {

// How a history came back from a save's lines.
struct HistoryReading {
  size_t samples = 0;                 // samples taken back
  std::vector<size_t> refused_lines;  // history lines (from 1) that were damaged and left out
};

// The colony's story for its charts: every `sample_time` game seconds a
// census and the stretch's food income and deaths. The number of samples
// stays at most `capacity`: when it is reached, neighbouring pairs are
// merged and the stretch doubles, so hours of play fit in the same room
// with the recent past as fine as the distant.
class Colony_History : public Component {
 public:
  float sample_time = 5.0f;  // seconds between samples while the history is short
  int capacity = 720;        // at most this many samples; an even number

  void on_create() override;
  // After the frame's routines, so that a sample sees the frame's end.
  void late_tick() override;

  const std::deque<ColonySample>& samples() const { return samples_; }
  // Seconds between samples now: `sample_time`, doubled at each thinning.
  double stretch() const { return stretch_; }
  // Counts how many samples were taken, so that a chart sees a new one.
  unsigned long long version() const { return version_; }
  // Game seconds since the colony was founded, across saves.
  double colony_time() const;

  // Takes a sample now and starts a new stretch.
  void sample();

  // The history as lines a save carries, oldest first (`sample_line`).
  std::vector<std::string> history_lines() const;
  // Replaces the history by the samples among a save's lines. Lines of
  // other tags are passed over; a damaged history line, or one not later
  // than the line before, is left out and named. The colony's clock goes
  // on from the last sample.
  HistoryReading restore_history(const std::vector<std::string>& lines);

 private:
  void add(const ColonySample& sample);
  void thin();
  int income_so_far() const;
  int deaths_so_far() const;

  std::deque<ColonySample> samples_;
  double stretch_ = 5.0;
  double origin_ = 0.0;         // the game clock when the colony's time was 0
  double stretch_start_ = 0.0;  // colony time of the last sample
  int income_seen_ = 0;
  int deaths_seen_ = 0;
  unsigned long long version_ = 0;
};

}  // namespace fm
