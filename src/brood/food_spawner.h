#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class AntColony;
class Terrain;

// The meadow round the nest grows new food: every `period` seconds, while
// fewer than `cap` food sources lie within `radius` of this object, one
// of `sources` (taken in turn) appears on the ground at a random place
// there. The period and the cap are given per world size (0..3), so that
// each world has a steady, finite income of food. The sources the world
// starts with and dead insects turned into food count against the cap.
class Food_Spawner : public Component {
 public:
  std::vector<Ref<Object>> sources;   // food-source templates
  std::vector<float> period{300.0f};  // seconds between appearances, by world size
  std::vector<int> cap{8};            // most sources within `radius`, by world size
  float radius = 80.0f;               // metres round this object
  float clear_of_entrance = 15.0f;    // no source grows nearer the nest entrance
  // Only in worlds where nest workers feed the queen: without it the
  // colony lives on what the world starts with.
  bool needs_queen_fed = true;
  Ref<AntColony> colony;
  Ref<Terrain> terrain;

  void on_create() override;
  void tick() override;
  // Grows one source now, if the cap leaves room; what grew, or nothing.
  Object* grow();
  int sources_near() const;

 private:
  int world_size() const;
  float current_period() const;
  glm::vec3 pick_place();

  float timer_ = 0.0f;
  size_t next_ = 0;
};

}  // namespace fm
