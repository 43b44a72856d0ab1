#pragma once
#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace fm {

// Draws one of the procedural models at its object's placement. The model
// is posed from the Animator on the same object, if there is one.
class ModelRenderer : public Component {
 public:
  // The models the renderer can draw, in the order of its model kinds.
  static constexpr std::array<std::string_view, 21> model_names = {
      "ant_worker", "ant_soldier", "ant_queen",  "ant_male",         "wings",  "egg",     "larva",  "apple",
      "berry",      "food_piece",  "dirt_piece", "pheromone_marker", "tunnel", "chamber", "beetle", "wasp",
      "ground",     "tree",        "box",        "sphere",           "spider"};
  std::string model = "box";
  // Multiplies the model's own colours; an alpha below 1 draws it see-through.
  glm::vec4 color{1.0f};

  // Whether a camera drew the model in this drawn frame or the one before; never
  // without a window. Ants off screen skip their ground probe by it.
  bool is_visible() const;
  // The renderer's note that it drew the model in drawn frame `frame`.
  void mark_drawn(uint64_t frame) { drawn_in_frame_ = frame; }

 private:
  uint64_t drawn_in_frame_ = 0;
};

}  // namespace fm
