#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// Where two caves meet; set by content.
class Dock : public Component {
 public:
  Ref<Object> other_Dock;
  Ref<Object> my_Dock;
};

}  // namespace fm
