#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// The toggle button of the colony overview: opening fills the overview,
// closing applies its slider.
class Panel_activator : public Component {
 public:
  Ref<Object> panel;

  void on_create() override;
  void click();
};

}  // namespace fm
