#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// Turns its camera towards a target every frame.
class CameraLookAt : public Component {
 public:
  Ref<Object> target;
  void tick() override;
};

}  // namespace fm
