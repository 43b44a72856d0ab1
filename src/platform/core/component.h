#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "platform/core/lifetime.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace fm {

class Object;
class Scene;
class Collider;
class ComponentType;

// What a collision contact tells both parties, delivered after the physics
// step in which the two solid colliders first touched.
struct Collision {
  Collider* other = nullptr;  // the other party's collider
  glm::vec3 point{0.0f};      // world position of the first contact point
  glm::vec3 normal{0.0f};     // points from the other party towards this one
};

// Which optional hooks a component type overrides. Worked out at compile time
// when the component is added, so that only components that want a tick are
// ever visited by the frame loop.
enum Hook : uint32_t {
  hook_tick = 1u << 0,
  hook_fixed_tick = 1u << 1,
  hook_late_tick = 1u << 2,
  hook_trigger = 1u << 3,
  hook_collision = 1u << 4,
};
static_assert(hook_collision < 256, "a component keeps its hooks in a byte");

// Base of all behaviour attached to scene objects. The hooks are public so
// that the engine can tell at compile time which ones a type overrides.
class Component : public Lifetime {
 public:
  Component() = default;
  Component(const Component& other) : Lifetime(other), enabled(other.enabled) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // A disabled component receives no ticks and no contacts; its timed
  // routines go on.
  bool enabled = true;

  Object& object() const { return *object_; }
  Scene& scene() const;
  bool is_created() const { return created_; }
  bool is_destroy_requested() const { return destroy_requested_; }
  // Enabled and on an object that is active together with all its parents.
  bool is_active_and_enabled() const;
  const ComponentType& type() const { return *type_; }
  uint16_t kind() const { return kind_; }

  // Runs the routine's first step now; it resumes after each wait on the
  // main thread and ends early when this component or its object is
  // destroyed or the object is deactivated.
  void start_routine(Routine routine);
  void stop_all_routines();

  // Called once before the first tick of the object, at the start of the
  // frame after the component was added (so a copier can set fields first).
  virtual void on_create() {}
  virtual void tick() {}        // once per frame
  virtual void fixed_tick() {}  // once per fixed step, before the physics step
  virtual void late_tick() {}   // once per frame, after ticks and routines
  // A collider of this object started to overlap the trigger `other`, or
  // this object's trigger started to overlap `other`.
  virtual void on_trigger_enter(Collider& other) { (void)other; }
  virtual void on_collision_enter(const Collision& collision) { (void)collision; }
  // Called at the end of the frame in which the component or its object was
  // destroyed, if on_create ran.
  virtual void on_destroy() {}

 private:
  friend class Object;
  friend class Scene;
  friend class HookList;
  static constexpr uint32_t no_hook_slot = ~0u;
  Object* object_ = nullptr;
  // Its place in each of the scene's three hook lists (see HookList).
  uint32_t hook_slots_[3] = {no_hook_slot, no_hook_slot, no_hook_slot};
  const ComponentType* type_ = nullptr;
  uint8_t hooks_ = 0;
  // The type's kind number when the component is exactly that type (see
  // is_kind_of), else no_kind.
  uint16_t kind_ = 0xffff;
  bool created_ = false;
  bool queued_for_creation_ = false;
  bool destroy_requested_ = false;
  bool deleted_ = false;  // on_destroy ran; the object frees it at once
};

template <class T>
constexpr uint32_t hooks_of() {
  uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::tick), void (Component::*)()>) mask |= hook_tick;
  if constexpr (!std::is_same_v<decltype(&T::fixed_tick), void (Component::*)()>) mask |= hook_fixed_tick;
  if constexpr (!std::is_same_v<decltype(&T::late_tick), void (Component::*)()>) mask |= hook_late_tick;
  if constexpr (!std::is_same_v<decltype(&T::on_trigger_enter), void (Component::*)(Collider&)>) mask |= hook_trigger;
  if constexpr (!std::is_same_v<decltype(&T::on_collision_enter), void (Component::*)(const Collision&)>)
    mask |= hook_collision;
  return mask;
}

}  // namespace fm
