#pragma once
#include <string>

#include "platform/core/component.h"

namespace fm {

// The player's choice carried from the main menu into the game scene, on
// the one object named "Game_Info", which survives scene loads.
class Game_Info : public Component {
 public:
  std::string save_path;
  bool new_game = true;    // false: the game scene restores the saved world
  int mode = 0;            // 0 normal, other values sandbox
  int size = 0;            // world size 0..3
  bool queen_fed = false;  // nest workers feed the queen, so that she keeps laying
  // What the menu must tell the player when it opens (a save that could
  // not be read); the menu clears it once shown.
  std::string notice;

  void on_create() override;
};

}  // namespace fm
