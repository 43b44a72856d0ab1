#include "platform/core/object.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fm {

Object::Object(Scene* scene, std::string object_name) : name(std::move(object_name)), scene_(scene) {}

Object::~Object() = default;

void Object::set_layer(int layer) {
  if (layer < 0 || layer > 31) {
    log_warning("object '", name, "': layer ", layer, " is outside 0..31; keeping ", layer_);
    return;
  }
  layer_ = layer;
}

void Object::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  const bool was_active = active_in_hierarchy_;
  refresh_active_in_hierarchy();
  if (!scene_) return;
  if (was_active && !active_in_hierarchy_) scene_->routines().stop_in_subtree(*this);
  if (!was_active && active_in_hierarchy_) scene_->queue_subtree_for_creation(*this);
}

void Object::refresh_active_in_hierarchy() {
  const bool was = active_in_hierarchy_;
  active_in_hierarchy_ = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
  if (watcher_ && was != active_in_hierarchy_) watcher_->placement_changed(*this);
  for (Object* child : children_) child->refresh_active_in_hierarchy();
}

Object* Object::find_child(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Object* next = nullptr;
    for (const Object* child : current->children_) {
      if (child->name == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Object*>(current);
}

bool Object::is_same_or_descendant_of(const Object& ancestor) const {
  for (const Object* o = this; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

Object& Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void Object::detach_from_parent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Object::set_parent(Object* new_parent, bool keep_world) {
  if (new_parent == parent_) return;
  if (new_parent && new_parent->is_same_or_descendant_of(*this)) {
    log_warning("object '", name, "' cannot become a child of its own descendant '", new_parent->name, "'");
    return;
  }
  if (new_parent && new_parent->scene_ != scene_) {
    log_warning("object '", name, "' cannot be parented across a scene and the template library");
    return;
  }
  const glm::vec3 world_position = position();
  const glm::quat world_rotation = rotation();
  const glm::vec3 world_scale = lossy_scale();
  const bool was_active = active_in_hierarchy_;
  detach_from_parent();
  parent_ = new_parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world) {
    if (parent_) {
      const glm::quat parent_rotation = parent_->rotation();
      const glm::vec3 parent_scale = parent_->lossy_scale();
      local_.position = parent_->inverse_transform_point(world_position);
      local_.rotation = glm::normalize(glm::inverse(parent_rotation) * world_rotation);
      local_.scale = world_scale / glm::max(parent_scale, glm::vec3(1e-6f));
    } else {
      local_ = Transform{world_position, world_rotation, world_scale};
    }
  }
  mark_world_dirty();
  refresh_active_in_hierarchy();
  if (scene_ && was_active && !active_in_hierarchy_) scene_->routines().stop_in_subtree(*this);
  if (scene_ && !was_active && active_in_hierarchy_) scene_->queue_subtree_for_creation(*this);
}

void Object::mark_world_dirty() {
  // Below an object whose matrix is stale and whose watcher has heard of
  // the move, everything is so too: reading a child's placement reads its
  // parents' matrices. So a watcher hears of a move at least once between
  // two reads of the placement.
  if (world_dirty_ && !watch_armed_) return;
  world_dirty_ = true;
  const bool tell = watch_armed_;
  watch_armed_ = false;
  if (watcher_ && tell) {
    if (notices_held_) {
      notice_held_ = true;
    } else {
      watcher_->placement_changed(*this);
    }
  }
  for (Object* child : children_) child->mark_world_dirty();
}

void Object::refresh_world() const {
  if (world_dirty_) {
    world_ = glm::mat4x3(parent_ ? parent_->world_matrix() * local_.matrix() : local_.matrix());
    world_dirty_ = false;
  }
  watch_armed_ = true;
}

glm::mat4 Object::world_matrix() const {
  refresh_world();
  return glm::mat4(world_);
}

// A root's placement is its local one: walking ants and moving pieces are
// read every step without building a matrix.
void Object::watch_next_move() const {
  if (parent_) {
    refresh_world();
  } else {
    watch_armed_ = true;
  }
}

void Object::hold_placement_notices(bool hold) {
  notices_held_ = hold;
  if (hold || !notice_held_) return;
  notice_held_ = false;
  if (watcher_) watcher_->placement_changed(*this);
}

void Object::set_local_position(const glm::vec3& p) {
  local_.position = p;
  mark_world_dirty();
}
void Object::set_local_rotation(const glm::quat& r) {
  local_.rotation = glm::normalize(r);
  mark_world_dirty();
}
void Object::set_local_scale(const glm::vec3& s) {
  local_.scale = s;
  mark_world_dirty();
}

glm::vec3 Object::child_position() const {
  refresh_world();
  return world_[3];
}

glm::quat Object::child_rotation() const { return glm::normalize(parent_->rotation() * local_.rotation); }

glm::vec3 Object::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_.scale : local_.scale; }

void Object::set_position(const glm::vec3& p) {
  local_.position = parent_ ? parent_->inverse_transform_point(p) : p;
  mark_world_dirty();
}

void Object::set_rotation(const glm::quat& r) {
  local_.rotation = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
  mark_world_dirty();
}

void Object::set_position_and_rotation(const glm::vec3& p, const glm::quat& r) {
  set_rotation(r);
  set_position(p);
}

void Object::set_forward(const glm::vec3& direction, const glm::vec3& up_hint) {
  if (glm::length(direction) < 1e-6f) return;
  set_rotation(look_rotation(direction, up_hint));
}

void Object::set_up(const glm::vec3& direction) {
  const float length = glm::length(direction);
  if (length < 1e-6f) return;
  const glm::quat delta = glm::rotation(up(), direction / length);
  set_rotation(delta * rotation());
}

void Object::look_at(const glm::vec3& target, const glm::vec3& up_hint) { set_forward(target - position(), up_hint); }

glm::vec3 Object::transform_point(const glm::vec3& local_point) const {
  return glm::vec3(world_matrix() * glm::vec4(local_point, 1.0f));
}

glm::vec3 Object::inverse_transform_point(const glm::vec3& world_point) const {
  return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(world_point, 1.0f));
}

Component& Object::add_component(std::unique_ptr<Component> component, const ComponentType& type) {
  Component& ref = *component;
  attach(std::move(component), type);
  return ref;
}

void Object::attach(std::unique_ptr<Component> component, const ComponentType& type) {
  component->object_ = this;
  component->type_ = &type;
  component->hooks_ = static_cast<uint8_t>(type.hooks);
  // Only a component made as exactly its type may be answered by its kind.
  const Component& made = *component;
  component->kind_ = type.info && typeid(made) == *type.info ? type.kind : ComponentType::no_kind;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (scene_) scene_->queue_for_creation(ref);
}

Component* Object::find_component(const ComponentType& type) const {
  for (const auto& c : components_) {
    if (!c->deleted_ && type.matches(*c)) return c.get();
  }
  return nullptr;
}

void Object::send_trigger_enter(Collider& other) {
  // Index loop: a handler may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if ((c.hooks_ & hook_trigger) && c.enabled && c.created_ && !c.deleted_) c.on_trigger_enter(other);
  }
}

void Object::send_collision_enter(const Collision& collision) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if ((c.hooks_ & hook_collision) && c.enabled && c.created_ && !c.deleted_) c.on_collision_enter(collision);
  }
}

}  // namespace fm
