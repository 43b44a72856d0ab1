#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/routine.h"

namespace fm {

class Component;
class Object;

// Keeps the paused timed routines of one scene and resumes those that are
// due, once per frame after the per-frame ticks.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the first step at once; keeps the routine if it paused.
  void start(Component& owner, Routine routine, double now, uint64_t frame);
  void resume_due(double now, uint64_t frame);
  void stop_owned_by(const Component& owner);
  // Ends the routines of every component on `root` and its descendants.
  void stop_in_subtree(const Object& root);
  // Drops routines whose owner has been deleted.
  void prune();
  void clear();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner;
    uint32_t owner_slot;
    uint32_t owner_generation;
    double resume_at;
    uint64_t paused_in_frame;
  };
  // Runs one step; returns false when the routine has finished.
  bool step(Entry& entry, double now, uint64_t frame);
  static bool owner_alive(const Entry& entry);
  // Ends a routine, or marks it to end when it pauses if it is running now
  // (a routine may stop itself, for instance by deactivating its object).
  void stop(Entry& entry);

  std::vector<Entry> entries_;
  std::vector<Routine::Handle> running_;
  std::vector<Routine::Handle> stop_when_paused_;
};

}  // namespace fm
