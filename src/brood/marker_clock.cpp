#include "brood/marker_clock.h"

#include "brood/pheromon.h"
#include "platform/core/clock.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

void MarkerClock::add(Pheromon& marker) {
  // A copy of a live marker carries its source's slot: only a slot that
  // holds this very marker counts.
  const uint32_t slot = marker.clock_slot_;
  if (slot < markers_.size() && markers_[slot] == &marker) return;
  marker.clock_slot_ = uint32_t(markers_.size());
  markers_.push_back(&marker);
}

void MarkerClock::remove(Pheromon& marker) {
  const uint32_t slot = marker.clock_slot_;
  if (slot >= markers_.size() || markers_[slot] != &marker) return;
  markers_[slot] = nullptr;
  marker.clock_slot_ = Pheromon::not_aged;
  ++holes_;
  close_holes_if_many();
}

// As a tick would: a marker on an inactive object or disabled does not age.
void MarkerClock::after_tick(float) {
  const float dt = clock_.delta_time();
  for (Pheromon* marker : markers_) {
    if (!marker || !marker->enabled || !marker->object().is_active_in_hierarchy()) continue;
    marker->life_time -= dt;
    if (marker->life_time <= 0.0f) destroy(marker->object());
  }
}

// Each hole is paid for by a few moves of the markers behind it.
void MarkerClock::close_holes_if_many() {
  if (holes_ * 4 <= markers_.size() + 64) return;
  size_t kept = 0;
  for (Pheromon* marker : markers_) {
    if (!marker) continue;
    marker->clock_slot_ = uint32_t(kept);
    markers_[kept++] = marker;
  }
  markers_.resize(kept);
  holes_ = 0;
}

}  // namespace fm
