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
  // False for what the player wrote (a save's name): shown as it is.
  bool translate = true;

  // The text as the player reads it, in the interface's language.
  std::string shown_text() const;
};

// `text` in the interface's language of the scene `component` is in.
std::string translated(const Component& component, const std::string& text);

}  // namespace fm
