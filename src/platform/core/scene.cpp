#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/ref.h"

namespace fm {

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";

void run_list(const HookList& list, void (Component::*hook)()) {
  // The lists only change between steps, never while one is walked.
  list.for_each([hook](Component& c) {
    if (c.is_active_and_enabled()) (c.*hook)();
  });
}
}  // namespace

Scene::Scene(Clock& clock) : clock_(clock) {}

Scene::~Scene() {
  routines_.clear();
  systems_.clear();
  objects_.clear();
}

Object& Scene::create(std::string name, Object* parent) {
  objects_.push_back(std::unique_ptr<Object>(new Object(this, std::move(name))));
  Object& made = *objects_.back();
  made.scene_slot_ = objects_.size() - 1;
  if (parent) made.set_parent(parent, false);
  return made;
}

Object& Scene::copy_tree(const Object& source, Object* parent, CloneRemap& remap) {
  Object& copy = create(source.name);
  copy.tag = source.tag;
  copy.layer_ = source.layer_;
  copy.active_self_ = source.active_self_;
  copy.local_ = source.local_;
  if (parent) {
    copy.parent_ = parent;
    parent->children_.push_back(&copy);
  }
  copy.active_in_hierarchy_ = copy.active_self_ && (!parent || parent->active_in_hierarchy_);
  remap.map(&source, &copy);
  for (const auto& component : source.components_) {
    if (component->deleted_) continue;
    const ComponentType& type = *component->type_;
    if (!type.copy) {
      log_error("component '", type.name, "' on '", source.name, "' cannot be copied; the copy lacks it");
      continue;
    }
    std::unique_ptr<Component> duplicate = type.copy(*component);
    remap.map(component.get(), duplicate.get());
    copy.attach(std::move(duplicate), type);
  }
  for (const Object* child : source.children_) copy_tree(*child, &copy, remap);
  return copy;
}

Object& Scene::instantiate(const Object& source, Object* parent) {
  Object* copy;
  {
    CloneRemap remap;
    copy = &copy_tree(source, nullptr, remap);
    remap.apply();
  }
  copy->name += kCloneSuffix;
  // A live source's copy appears where the source is; a template's copy at
  // the template's own placement.
  if (!source.is_template() && source.parent()) {
    copy->local_ = Transform{source.position(), source.rotation(), source.lossy_scale()};
  }
  if (parent) copy->set_parent(parent, false);
  copy->mark_world_dirty();
  return *copy;
}

Object& Scene::instantiate(const Object& source, const glm::vec3& position, const glm::quat& rotation, Object* parent) {
  Object& copy = instantiate(source, parent);
  copy.set_position_and_rotation(position, rotation);
  return copy;
}

void Scene::destroy(Object& object) {
  if (object.scene_ != this || object.destroy_requested_) return;
  object.destroy_requested_ = true;
  objects_to_destroy_.push_back(&object);
}

void Scene::destroy(Component& component) {
  if (component.object_->scene_ != this || component.destroy_requested_) return;
  component.destroy_requested_ = true;
  components_to_destroy_.push_back(&component);
}

void Scene::discard(Object& object) {
  std::vector<Object*> subtree;
  collect_subtree(object, subtree);
  for (Object* o : subtree) {
    for (auto& c : o->components_) {
      c->deleted_ = true;
      c->destroy_requested_ = true;
    }
  }
  std::erase_if(pending_creation_, [](const Component* c) { return c->deleted_; });
  object.detach_from_parent();
  // Only the subtree goes: others waiting for the end of the frame still wait.
  std::erase_if(objects_to_destroy_,
                [&subtree](const Object* o) { return std::find(subtree.begin(), subtree.end(), o) != subtree.end(); });
  for (Object* o : subtree) {
    o->destroy_requested_ = true;
    objects_[o->scene_slot_].reset();
    ++object_holes_;
  }
  close_object_holes_if_many();
}

Object* Scene::find(std::string_view name_or_path, bool include_inactive) const {
  const size_t slash = name_or_path.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view root_name = name_or_path.substr(0, slash);
    for (const auto& o : objects_) {
      if (!o || o->parent_ || o->name != root_name) continue;
      Object* found = o->find_child(name_or_path.substr(slash + 1));
      if (found && (include_inactive || found->is_active_in_hierarchy())) return found;
    }
    return nullptr;
  }
  for (const auto& o : objects_) {
    if (o && o->name == name_or_path && (include_inactive || o->is_active_in_hierarchy())) return o.get();
  }
  return nullptr;
}

Object* Scene::find_with_tag(std::string_view tag, bool include_inactive) const {
  for (const auto& o : objects_) {
    if (o && o->tag == tag && (include_inactive || o->is_active_in_hierarchy())) return o.get();
  }
  return nullptr;
}

std::vector<Object*> Scene::find_all_with_tag(std::string_view tag, bool include_inactive) const {
  std::vector<Object*> found;
  for (const auto& o : objects_) {
    if (o && o->tag == tag && (include_inactive || o->is_active_in_hierarchy())) found.push_back(o.get());
  }
  return found;
}

std::vector<Object*> Scene::roots() const {
  std::vector<Object*> found;
  for (const auto& o : objects_) {
    if (o && !o->parent_) found.push_back(o.get());
  }
  return found;
}

void Scene::queue_for_creation(Component& component) {
  if (component.created_ || component.queued_for_creation_) return;
  component.queued_for_creation_ = true;
  pending_creation_.push_back(&component);
}

void Scene::queue_subtree_for_creation(Object& root) {
  for (auto& c : root.components_) {
    if (!c->deleted_) queue_for_creation(*c);
  }
  for (Object* child : root.children_) {
    if (child->active_in_hierarchy_) queue_subtree_for_creation(*child);
  }
}

void Scene::run_creation_hooks() {
  // Creation hooks may add objects; those are created in the same pass, so
  // that everything made before the ticks has met its neighbours.
  for (size_t i = 0; i < pending_creation_.size(); ++i) {
    Component* c = pending_creation_[i];
    c->queued_for_creation_ = false;
    if (c->created_ || c->deleted_ || c->destroy_requested_) continue;
    // Components of inactive objects wait until their object is activated.
    if (!c->object_->active_in_hierarchy_) continue;
    c->created_ = true;
    c->on_create();
    if (c->hooks_ & hook_tick) tick_list_.add(*c);
    if (c->hooks_ & hook_fixed_tick) fixed_tick_list_.add(*c);
    if (c->hooks_ & hook_late_tick) late_tick_list_.add(*c);
  }
  pending_creation_.clear();
}

void Scene::run_fixed_ticks() { run_list(fixed_tick_list_, &Component::fixed_tick); }

// Systems are stepped by index everywhere: a system may make another system
// while it runs, which grows the list under a range loop.
void Scene::step_systems_fixed(float fixed_step) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->after_fixed_tick(fixed_step);
}

void Scene::step_systems_before_ticks(float frame_time) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->before_tick(frame_time);
}

void Scene::run_ticks() { run_list(tick_list_, &Component::tick); }

void Scene::step_systems_frame(float frame_time) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->after_tick(frame_time);
}

void Scene::step_systems_end_of_frame() {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->end_of_frame();
}

void Scene::resume_routines() { routines_.resume_due(clock_.time_precise(), clock_.frame_count()); }

void Scene::run_late_ticks() { run_list(late_tick_list_, &Component::late_tick); }

void Scene::collect_subtree(Object& root, std::vector<Object*>& out) {
  out.push_back(&root);
  for (Object* child : root.children_) collect_subtree(*child, out);
}

void Scene::end_frame() {
  // Destruction hooks may destroy more; keep going until nothing is left.
  std::vector<Object*> doomed_objects;
  std::vector<Component*> doomed_components;
  while (!objects_to_destroy_.empty() || !components_to_destroy_.empty()) {
    std::vector<Object*> objects = std::exchange(objects_to_destroy_, {});
    std::vector<Component*> components = std::exchange(components_to_destroy_, {});
    for (Object* o : objects) {
      const size_t first = doomed_objects.size();
      collect_subtree(*o, doomed_objects);
      for (size_t k = first; k < doomed_objects.size(); ++k) {
        Object* member = doomed_objects[k];
        member->destroy_requested_ = true;
        for (auto& c : member->components_) {
          c->destroy_requested_ = true;
          components.push_back(c.get());
        }
      }
    }
    for (Component* c : components) {
      if (c->deleted_) continue;
      c->deleted_ = true;
      if (c->created_) c->on_destroy();
      doomed_components.push_back(c);
    }
  }
  if (doomed_components.empty() && doomed_objects.empty()) {
    step_systems_end_of_frame();
    return;
  }
  if (!pending_creation_.empty()) {
    std::erase_if(pending_creation_, [](const Component* c) { return c->deleted_; });
  }
  for (Component* c : doomed_components) {
    tick_list_.remove(*c);
    fixed_tick_list_.remove(*c);
    late_tick_list_.remove(*c);
  }
  tick_list_.close_holes_if_many();
  fixed_tick_list_.close_holes_if_many();
  late_tick_list_.close_holes_if_many();
  delete_marked(doomed_objects, doomed_components);
  routines_.prune();
  step_systems_end_of_frame();
}

// Costs in proportion to what was destroyed, not to the whole scene.
void Scene::delete_marked(std::vector<Object*>& doomed_objects, const std::vector<Component*>& doomed_components) {
  // Components destroyed on their own, on objects that live on.
  std::vector<Object*> keepers;
  for (const Component* c : doomed_components) {
    if (!c->object_->destroy_requested_) keepers.push_back(c->object_);
  }
  std::sort(keepers.begin(), keepers.end());
  keepers.erase(std::unique(keepers.begin(), keepers.end()), keepers.end());
  for (Object* o : keepers) {
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->deleted_; });
  }
  // An object can be doomed twice: on its own and as part of a doomed
  // subtree. They go in the order they were made, as they always have.
  std::sort(doomed_objects.begin(), doomed_objects.end(),
            [](const Object* a, const Object* b) { return a->scene_slot_ < b->scene_slot_; });
  doomed_objects.erase(std::unique(doomed_objects.begin(), doomed_objects.end()), doomed_objects.end());
  for (Object* o : doomed_objects) {
    if (o->parent_ && !o->parent_->destroy_requested_) o->detach_from_parent();
  }
  for (Object* o : doomed_objects) {
    objects_[o->scene_slot_].reset();
    ++object_holes_;
  }
  close_object_holes_if_many();
}

// Each hole is paid for by a few moves of the objects behind it.
void Scene::close_object_holes_if_many() {
  if (object_holes_ * 4 <= objects_.size() + 64) return;
  size_t kept = 0;
  for (auto& o : objects_) {
    if (!o) continue;
    o->scene_slot_ = kept;
    objects_[kept++] = std::move(o);
  }
  objects_.resize(kept);
  object_holes_ = 0;
}

void Scene::clear_for_scene_change() {
  for (Object* root : roots()) {
    if (!root->survives_) destroy(*root);
  }
  end_frame();
}

}  // namespace fm
