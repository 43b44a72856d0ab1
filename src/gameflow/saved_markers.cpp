#include "gameflow/saved_markers.h"

#include "brood/pheromon.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

namespace {

bool is_copy_of(const Object& made, const Object* source) { return source && made.name == source->name + "(Clone)"; }

}  // namespace

void add_markers(const Scene& scene, const MarkerTemplates& templates, std::vector<SavedObject>& out) {
  for (const Pheromon* marker : scene.find_components<Pheromon>()) {
    const Object& object = marker->object();
    const bool trail = is_copy_of(object, templates.trail);
    if (object.is_destroy_requested() || (!trail && !is_copy_of(object, templates.alarm))) continue;
    SavedObject saved{.tag = std::string(1, 'm'), .position = object.position()};
    saved.life_time = marker->life_time;
    saved.marker_kind = trail ? 0 : 1;
    const bool leads_to_object = marker->pointer_static == glm::vec3(0.0f) && marker->targetObject;
    saved.pointer = leads_to_object ? marker->targetObject->position() : marker->pointer_static;
    saved.direction = marker->pointer_direction;
    out.push_back(saved);
  }
}

void restore_marker(Scene& scene, const MarkerTemplates& templates, const SavedObject& saved) {
  const Object* source = saved.marker_kind == 0 ? templates.trail : templates.alarm;
  if (!source) return;
  Object& made = scene.instantiate(*source, saved.position, source->rotation());
  if (auto* marker = made.get_component<Pheromon>()) {
    marker->pointer_static = saved.pointer;
    marker->pointer_direction = saved.direction;
    marker->life_time = saved.life_time;
    marker->info.clear();
  }
}

}  // namespace fm
