#pragma once
#include "platform/core/component.h"

namespace fm {

// The quit button.
class MenuCommands : public Component {
 public:
  void QuitGame();
};

}  // namespace fm
