#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "platform/component.h"

namespace fm {

// Draws one of the procedural models at its object's placement. The model
// is posed from the Animator on the same object, if there is one.
class ModelRenderer : public Component {
 public:
  // "ant_worker", "ant_soldier", "ant_queen", "ant_male", "wings", "egg",
  // "larva", "apple", "berry", "food_piece", "dirt_piece",
  // "pheromone_marker", "tunnel", "chamber", "beetle", "wasp", "ground",
  // "tree", "box", "sphere".
  std::string model = "box";
  // Multiplies the model's own colours; an alpha below 1 draws it see-through.
  glm::vec4 color{1.0f};
};

}  // namespace fm
