#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Button;
class UI_Controller;

// One slot button of the menu's list: a click chooses slot `i`.
class Select_Save : public Component {
 public:
  Ref<Button> btn;
  Ref<UI_Controller> ui;
  int i = 0;  // index in UI_Controller.saves

  void on_create() override;
  void select_save();
};

}  // namespace fm
