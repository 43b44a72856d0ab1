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
};

}  // namespace fm
