#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace fm {

namespace {
// A routine whose owner is to be destroyed at the end of this frame must not
// run again in it: its work (an egg's hatching, say) would be done twice.
bool being_destroyed(const Component& owner) {
  if (owner.is_destroy_requested()) return true;
  for (const Object* o = &owner.object(); o; o = o->parent()) {
    if (o->is_destroy_requested()) return true;
  }
  return false;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() { clear(); }

bool RoutineScheduler::owner_alive(const Entry& entry) {
  return Lifetime::is_alive(entry.owner_slot, entry.owner_generation);
}

void RoutineScheduler::stop(Entry& entry) {
  if (std::find(running_.begin(), running_.end(), entry.handle) != running_.end()) {
    stop_when_paused_.push_back(entry.handle);
  } else {
    entry.handle.destroy();
  }
  entry.handle = {};
}

bool RoutineScheduler::step(Entry& entry, double now, uint64_t frame) {
  running_.push_back(entry.handle);
  entry.handle.resume();
  running_.pop_back();
  auto stopped = std::find(stop_when_paused_.begin(), stop_when_paused_.end(), entry.handle);
  if (stopped != stop_when_paused_.end()) {
    stop_when_paused_.erase(stopped);
    return false;
  }
  auto& promise = entry.handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      log_error("timed routine on '", entry.owner->object().name, "' failed: ", e.what());
    } catch (...) {
      log_error("timed routine on '", entry.owner->object().name, "' failed");
    }
    return false;
  }
  if (entry.handle.done()) return false;
  entry.paused_in_frame = frame;
  entry.resume_at = promise.wait_frame_only ? now : now + static_cast<double>(promise.wait_seconds);
  return true;
}

void RoutineScheduler::start(Component& owner, Routine routine, double now, uint64_t frame) {
  Entry entry{routine.release(), &owner, owner.lifetime_slot(), owner.lifetime_generation(), now, frame};
  if (!entry.handle) return;
  if (step(entry, now, frame)) {
    entries_.push_back(entry);
  } else {
    entry.handle.destroy();
  }
}

void RoutineScheduler::resume_due(double now, uint64_t frame) {
  // Routines started while resuming are appended and wait for a later frame.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (!entry.handle) continue;
    if (!owner_alive(entry) || being_destroyed(*entry.owner) || !entry.owner->object().is_active_in_hierarchy()) {
      entry.handle.destroy();
      entry.handle = {};
      continue;
    }
    if (entry.paused_in_frame >= frame || now < entry.resume_at) continue;
    Entry running = entry;  // the vector may grow while the routine runs
    const bool keep = step(running, now, frame);
    if (keep && entries_[i].handle) {
      entries_[i] = running;
    } else {
      running.handle.destroy();
      entries_[i].handle = {};
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void RoutineScheduler::stop_owned_by(const Component& owner) {
  for (Entry& entry : entries_) {
    if (entry.handle && entry.owner == &owner && owner_alive(entry)) stop(entry);
  }
}

void RoutineScheduler::stop_in_subtree(const Object& root) {
  for (Entry& entry : entries_) {
    if (!entry.handle || !owner_alive(entry)) continue;
    if (entry.owner->object().is_same_or_descendant_of(root)) stop(entry);
  }
}

void RoutineScheduler::prune() {
  for (Entry& entry : entries_) {
    if (entry.handle && !owner_alive(entry)) {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void RoutineScheduler::clear() {
  for (Entry& entry : entries_) {
    if (entry.handle) entry.handle.destroy();
  }
  entries_.clear();
}

}  // namespace fm
