#pragma once
#include "platform/core/component.h"

namespace fm {

// Leads on to another scene by build index: by itself after `delay`
// seconds (a notice shown at launch), or when content calls `load` (a
// button). `quit` ends the game.
class SceneLink : public Component {
 public:
  int build_index = 0;
  float delay = -1.0f;  // seconds; below 0, only `load` leads on

  void on_create() override;
  void load();
  void quit();

 private:
  Routine load_after_delay();
};

}  // namespace fm
