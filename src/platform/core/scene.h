#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/hook_list.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_system.h"

namespace fm {

class Engine;

// The live world: every scene object, the ordered hook lists, the timed
// routines and the systems beside them. The engine drives it one frame at a
// time; game code reaches it through any object or component.
class Scene {
 public:
  explicit Scene(Clock& clock);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Clock& clock() const { return clock_; }
  // The world's one seeded generator; it lives on across scene changes.
  Random& random() { return random_; }
  // The engine that drives this scene, or null for a scene driven by hand.
  Engine* engine() const { return engine_; }
  void set_engine(Engine* engine) { engine_ = engine; }

  // --- making and removing objects --------------------------------------
  Object& create(std::string name, Object* parent = nullptr);
  // Deep copy of a template or a live object; internal references are
  // remapped to the copy, the root's name gets the suffix "(Clone)". The
  // copy's creation hooks run at the start of the next frame, so the caller
  // can set fields on it first.
  Object& instantiate(const Object& source, Object* parent = nullptr);
  Object& instantiate(const Object& source, const glm::vec3& position, const glm::quat& rotation,
                      Object* parent = nullptr);
  // Takes effect at the end of the frame; until then the object exists.
  void destroy(Object& object);
  void destroy(Component& component);
  // Removes at once an object whose components never ran a hook (a
  // half-loaded content file).
  void discard(Object& object);

  // --- lookup -----------------------------------------------------------
  // First active object with this name, or a '/'-separated path from a root.
  Object* find(std::string_view name_or_path, bool include_inactive = false) const;
  Object* find_with_tag(std::string_view tag, bool include_inactive = false) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag, bool include_inactive = false) const;
  template <class T>
  std::vector<T*> find_components(bool include_inactive = false) const {
    std::vector<T*> found;
    for (const auto& o : objects_) {
      if (!o || (!include_inactive && !o->is_active_in_hierarchy())) continue;
      for (T* c : o->get_components<T>()) found.push_back(c);
    }
    return found;
  }
  template <class T>
  T* find_component(bool include_inactive = false) const {
    for (const auto& o : objects_) {
      if (!o || (!include_inactive && !o->is_active_in_hierarchy())) continue;
      if (T* c = o->get_component<T>()) return c;
    }
    return nullptr;
  }
  std::vector<Object*> roots() const;
  size_t object_count() const { return objects_.size() - object_holes_; }
  template <class F>
  void for_each_object(F&& f) const {
    for (const auto& o : objects_) {
      if (o) f(*o);
    }
  }

  // --- timed routines ---------------------------------------------------
  RoutineScheduler& routines() { return routines_; }

  // --- systems ----------------------------------------------------------
  template <class S, class... Args>
  S& system(Args&&... args) {
    if (S* found = find_system<S>()) return *found;
    auto made = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *made;
    systems_.push_back({std::type_index(typeid(S)), std::move(made)});
    return ref;
  }
  template <class S>
  S* find_system() const {
    for (const auto& [type, system] : systems_) {
      if (type == std::type_index(typeid(S))) return static_cast<S*>(system.get());
    }
    return nullptr;
  }

  // --- the frame's steps, called by the engine in this order -------------
  void run_creation_hooks();
  void run_fixed_ticks();
  void step_systems_fixed(float fixed_step);
  void step_systems_before_ticks(float frame_time);
  void run_ticks();
  void step_systems_frame(float frame_time);
  void resume_routines();
  void run_late_ticks();
  void end_frame();
  // Destroys every root that does not survive a scene change, at once.
  void clear_for_scene_change();

  // Number of components waiting for their creation hook.
  size_t pending_creation_count() const { return pending_creation_.size(); }

 private:
  friend class Object;
  void queue_for_creation(Component& component);
  void queue_subtree_for_creation(Object& root);
  void collect_subtree(Object& root, std::vector<Object*>& out);
  void delete_marked(std::vector<Object*>& doomed_objects, const std::vector<Component*>& doomed_components);
  void close_object_holes_if_many();
  void step_systems_end_of_frame();
  Object& copy_tree(const Object& source, Object* parent, class CloneRemap& remap);

  Clock& clock_;
  Random random_;
  Engine* engine_ = nullptr;
  // In the order they were made; a deleted object leaves a hole (null)
  // until the holes are many (see close_object_holes_if_many).
  std::vector<std::unique_ptr<Object>> objects_;
  size_t object_holes_ = 0;
  std::vector<Component*> pending_creation_;
  HookList tick_list_{0};
  HookList fixed_tick_list_{1};
  HookList late_tick_list_{2};
  std::vector<Object*> objects_to_destroy_;
  std::vector<Component*> components_to_destroy_;
  RoutineScheduler routines_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
};

// Free forms for game code.
inline void destroy(Object& object) {
  if (object.scene()) object.scene()->destroy(object);
}
inline void destroy(Component& component) {
  if (component.object().scene()) component.object().scene()->destroy(component);
}

}  // namespace fm
