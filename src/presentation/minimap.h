#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Object;

// A placeholder the scene content carries; it has no behaviour.
class minimap : public Component {
 public:
  Ref<Object> player;
};

}  // namespace fm
