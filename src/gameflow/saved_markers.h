#pragma once
#include <vector>

#include "gameflow/saved_world.h"

namespace fm {

class Object;
class Scene;

// The two kinds of pheromone marker, as the colony's ants lay them: the
// trail back to food and the alarm.
struct MarkerTemplates {
  const Object* trail = nullptr;
  const Object* alarm = nullptr;
};

// The trails on the ground, as "m" lines. A marker that leads to an object
// keeps where that object stands: food sources do not move.
void add_markers(const Scene& scene, const MarkerTemplates& templates, std::vector<SavedObject>& out);
void restore_marker(Scene& scene, const MarkerTemplates& templates, const SavedObject& saved);

}  // namespace fm
