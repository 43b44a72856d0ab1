#pragma once
#include "platform/component.h"

namespace fm {

// The save writer and reader of the game scene (on the object "Saver"),
// and the holder of the sandbox flag that the nest view and the sandbox
// creator read.
class Data_Manager : public Component {
 public:
  int is_sandbox_mode = 0;  // 0 normal game, other values sandbox

  // Restores the world from the stored copy of the last save.
  void load_saved_game();
};

}  // namespace fm
