#pragma once
#include "platform/ui/widget.h"

namespace fm {

// A window onto a list taller than itself: its children are laid out as
// usual, moved up by `offset`, and only what lies inside its rectangle is
// drawn or reached by the pointer. The mouse wheel over it and a finger or
// mouse dragged on it scroll it.
class ScrollView : public Widget {
 public:
  float offset = 0.0f;          // reference units the children are moved up
  float wheel_step = 70.0f;     // reference units per notch of the wheel
  float bottom_margin = 10.0f;  // room below the last child at the end

  // How far the children can be moved up: until the lowest shown one sits
  // at the bottom edge; 0 when everything fits.
  float max_offset() const;
  void scroll_to(float units);
  void scroll_by(float units) { scroll_to(offset + units); }
};

}  // namespace fm
