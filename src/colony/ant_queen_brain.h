#pragma once
#include <glm/vec3.hpp>

#include "colony/ant_brain.h"

namespace fm {

// A queen's brain: the ant's states, with the queen's decision layer.
class Ant_Queen_Brain : public Ant_Brain {
 public:
  Ref<Object> wing;  // the wings model
  bool is_winged = false;

  void on_create() override;
  // Hides the wings; the world generator calls it for the main queen.
  void remove_wings();
  // The nest view moved her marker: drop everything and go there.
  void call_for_new_queen_pos(glm::vec3 pos);
};

}  // namespace fm
