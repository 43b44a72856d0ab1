#pragma once
#include "platform/component.h"
#include "platform/ref.h"

namespace fm {

// Turns its camera towards a target every frame.
class CameraLookAt : public Component {
 public:
  Ref<Object> target;
  void tick() override;
};

}  // namespace fm
