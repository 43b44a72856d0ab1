#pragma once
#include "platform/component.h"

namespace fm {

// The quit button.
class MenuCommands : public Component {
 public:
  void QuitGame();
};

}  // namespace fm
