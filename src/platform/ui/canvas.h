#pragma once
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace fm {

// The root of a tree of widgets: covers the screen and scales its layout
// from the reference resolution to the window. Disabling it hides the
// whole tree and takes it out of reach of the pointer.
class Canvas : public Component {
 public:
  glm::vec2 reference_resolution{1280.0f, 720.0f};
  // 0 scales with the width, 1 with the height, between blends the two;
  // never beyond what lets the reference layout fit the screen.
  float match = 0.5f;
  int sort_order = 0;  // higher draws over lower
  // The player's interface size as far as this screen has room for it
  // (InterfaceFit), over the reference layout's scale.
  float interface_factor = 1.0f;

  float scale_for(glm::vec2 screen) const;
};

}  // namespace fm
