#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Slider;

// The settings' interface size slider (75 to 200 %): shows the kept size
// and keeps the one the player sets; text, buttons and panels take it at
// the next frame.
class UiScaleSetting : public Component {
 public:
  Ref<Slider> slider;
  void on_create() override;
};

}  // namespace fm
