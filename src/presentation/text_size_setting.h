#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Slider;

// The settings' text size slider (a factor, 1 to 1.5): shows the kept size
// and keeps the one the player sets; the interface draws with it at once.
class TextSizeSetting : public Component {
 public:
  Ref<Slider> slider;
  void on_create() override;
};

}  // namespace fm
