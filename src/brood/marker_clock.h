#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/scene_system.h"

namespace fm {

class Clock;
class Pheromon;

// Ages the scene's markers and removes those whose life ran out. A working
// colony keeps some fifteen markers an ant alive: aged here in one tight
// walk rather than as that many ticks of the frame loop. The walk keeps
// the order in which the markers were made, so they go in the order the
// frame loop would have let them go.
class MarkerClock : public SceneSystem {
 public:
  explicit MarkerClock(Clock& clock) : clock_(clock) {}

  void add(Pheromon& marker);
  void remove(Pheromon& marker);
  size_t size() const { return markers_.size() - holes_; }

  void after_tick(float frame_time) override;

 private:
  void close_holes_if_many();

  Clock& clock_;
  std::vector<Pheromon*> markers_;  // null where one went
  size_t holes_ = 0;
};

}  // namespace fm
