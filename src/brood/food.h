#pragma once
#include "platform/core/component.h"

namespace fm {

// Marks a food piece and its kind; the template sets both.
class Food : public Component {
 public:
  bool is_reservated = false;
  int kind = 0;
};

}  // namespace fm
