#pragma once
#include <array>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "platform/ui/widget.h"

namespace fm {

// A coloured shape. `sprite` names a built-in shape: "" (rectangle),
// "rounded", "circle", "ring", "arrow". A fill amount below 1 shows that
// part of it: from the left (horizontal), the bottom (vertical) or
// clockwise from the top (radial).
class Image : public Widget {
 public:
  enum FillMethod { horizontal = 0, vertical = 1, radial = 2 };
  glm::vec4 color{1.0f};
  static constexpr std::array<std::string_view, 5> sprite_names = {"", "rounded", "circle", "ring", "arrow"};
  std::string sprite;
  float fill_amount = 1.0f;  // 0..1
  int fill_method = horizontal;
};

}  // namespace fm
