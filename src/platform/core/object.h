#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/component_type.h"
#include "platform/core/component.h"
#include "platform/core/lifetime.h"
#include "platform/core/transform.h"

namespace fm {

class Scene;
class Object;

// Told when an object's world placement or its active-in-hierarchy state
// may have changed, by the object itself or through a parent. The physics
// world watches the objects that carry colliders, so that objects that
// never move cost it nothing per step. One watcher per object.
class PlacementWatcher {
 public:
  virtual void placement_changed(Object& object) = 0;

 protected:
  ~PlacementWatcher() = default;
};

// A scene object: name, tag, layer, active flag, a place in the transform
// hierarchy and an ordered list of components. Objects are owned by their
// scene (or, for templates, by the template library); callers hold Ref<Object>.
class Object : public Lifetime {
 public:
  std::string name;
  std::string tag;

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  // --- scene membership -------------------------------------------------
  // Null for templates, which never tick.
  Scene* scene() const { return scene_; }
  bool is_template() const { return scene_ == nullptr; }
  bool is_destroy_requested() const { return destroy_requested_; }

  int layer() const { return layer_; }
  void set_layer(int layer);  // 0..31; other values are refused with a warning

  bool is_active_self() const { return active_self_; }
  bool is_active_in_hierarchy() const { return active_in_hierarchy_; }
  // Deactivating ends the timed routines of the object and its descendants.
  void set_active(bool active);

  // Objects marked so keep living when another scene is loaded (roots only).
  void set_survives_scene_change(bool survives) { survives_ = survives; }
  bool survives_scene_change() const { return survives_; }

  // --- hierarchy ----------------------------------------------------------
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  size_t child_count() const { return children_.size(); }
  Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // Direct child by name, or a path of names separated by '/'.
  Object* find_child(std::string_view path) const;
  // Keeps the world placement unless `keep_world` is false. Refuses cycles
  // and mixing templates with scene objects.
  void set_parent(Object* parent, bool keep_world = true);
  bool is_same_or_descendant_of(const Object& ancestor) const;
  Object& root();
  // "Root/Child/Grandchild"
  std::string path() const;

  // --- placement ------------------------------------------------------------
  const Transform& local() const { return local_; }
  glm::vec3 local_position() const { return local_.position; }
  glm::quat local_rotation() const { return local_.rotation; }
  glm::vec3 local_scale() const { return local_.scale; }
  void set_local_position(const glm::vec3& p);
  void set_local_rotation(const glm::quat& r);
  void set_local_scale(const glm::vec3& s);

  // A root's world placement is its local one (most moving objects are roots).
  glm::vec3 position() const { return parent_ ? child_position() : local_.position; }
  glm::quat rotation() const { return parent_ ? child_rotation() : local_.rotation; }
  glm::vec3 lossy_scale() const;
  glm::vec3 euler_angles() const { return to_euler_degrees(rotation()); }
  void set_position(const glm::vec3& p);
  void set_rotation(const glm::quat& r);
  void set_euler_angles(const glm::vec3& degrees) { set_rotation(euler_degrees(degrees)); }
  void set_position_and_rotation(const glm::vec3& p, const glm::quat& r);

  glm::vec3 forward() const { return rotation() * vec_forward; }
  glm::vec3 up() const { return rotation() * vec_up; }
  glm::vec3 right() const { return rotation() * vec_right; }
  // Turn so that the object's forward is `direction`, keeping up near `up`.
  void set_forward(const glm::vec3& direction, const glm::vec3& up = vec_up);
  // Turn so that the object's up is `direction` with the least rotation.
  void set_up(const glm::vec3& direction);
  void look_at(const glm::vec3& target, const glm::vec3& up = vec_up);
  void translate(const glm::vec3& world_offset) { set_position(position() + world_offset); }
  // Rotate about the object's own axes by Euler degrees.
  void rotate_local(const glm::vec3& degrees) { set_local_rotation(local_.rotation * euler_degrees(degrees)); }

  // Made on demand and kept while the placement stands.
  glm::mat4 world_matrix() const;
  glm::vec3 transform_point(const glm::vec3& local_point) const;
  glm::vec3 inverse_transform_point(const glm::vec3& world_point) const;
  glm::vec3 transform_direction(const glm::vec3& local_direction) const { return rotation() * local_direction; }

  // --- components -----------------------------------------------------------
  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), component_type<T>());
    return ref;
  }
  // Adds a copy-constructed or factory-made component of a known type.
  Component& add_component(std::unique_ptr<Component> component, const ComponentType& type);

  // The first component that is a T, subclasses included.
  template <class T>
  T* get_component() const {
    for (const auto& c : components_) {
      if (c->deleted_) continue;
      if (is_kind_of<T>(*c)) return &static_cast<T&>(*c);
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (c->deleted_) continue;
      if (is_kind_of<T>(*c)) found.push_back(&static_cast<T&>(*c));
    }
    return found;
  }
  // Self first, then descendants depth first; inactive ones only if asked.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_ && !is_template()) return nullptr;
    if (auto* c = get_component<T>()) return c;
    for (Object* child : children_) {
      if (auto* c = child->get_component_in_children<T>(include_inactive)) return c;
    }
    return nullptr;
  }
  template <class T>
  T* get_component_in_parent() const {
    for (const Object* o = this; o; o = o->parent_) {
      if (auto* c = o->get_component<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* find_component(const ComponentType& type) const;

  // Delivered by the physics after its step, to every enabled component.
  void send_trigger_enter(Collider& other);
  void send_collision_enter(const Collision& collision);

  // Null to stop watching. The watcher must outlive the watch or end it.
  void set_placement_watcher(PlacementWatcher* watcher) { watcher_ = watcher; }
  PlacementWatcher* placement_watcher() const { return watcher_; }
  // The watcher hears of the next move. A watcher calls it when it reads
  // the placement; reading the world matrix does the same.
  void watch_next_move() const;
  // While notices are held the watcher does not hear of moves; letting go
  // tells it of one it missed. For an owner that knows when its watcher
  // needs the placement: an ant nobody looks at tells the physics of its
  // walk every so many steps rather than at each.
  void hold_placement_notices(bool hold);
  bool is_placement_notice_held() const { return notice_held_; }

 private:
  friend class Scene;
  friend class TemplateLibrary;
  Object(Scene* scene, std::string object_name);

  void attach(std::unique_ptr<Component> component, const ComponentType& type);
  void mark_world_dirty();
  void refresh_world() const;  // brings `world_` up to date and re-arms the watcher
  glm::vec3 child_position() const;
  glm::quat child_rotation() const;
  void refresh_active_in_hierarchy();
  void detach_from_parent();

  Scene* scene_;
  size_t scene_slot_ = 0;  // its place in the scene's list of objects
  Object* parent_ = nullptr;
  PlacementWatcher* watcher_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform local_;
  // The world matrix without its last row, which is always (0, 0, 0, 1).
  mutable glm::mat4x3 world_{1.0f};
  mutable bool world_dirty_ = true;   // `world_` is out of date
  mutable bool watch_armed_ = false;  // the watcher has not heard of a move since its last read
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool survives_ = false;
  bool destroy_requested_ = false;
  bool notices_held_ = false;
  bool notice_held_ = false;  // a move the watcher has not heard of
};

}  // namespace fm
