#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/widget.h"

namespace fm {

class Text : public Widget {
 public:
  enum Alignment { left = 0, centre = 1, right = 2 };
  std::string text;
  float font_size = 28.0f;  // reference units
  glm::vec4 color{1.0f};
  int alignment = centre;
  // Reference units; above 0 the text is set as a table row: a leading
  // number right-aligned in a column this wide, the words after it
  // (`split_number_column`). Texts stacked with the same column line up.
  float number_column = 0.0f;
};

}  // namespace fm
