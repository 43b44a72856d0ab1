#pragma once
#include "colony/colony_world.h"
#include "player/info.h"

namespace fm::testing {

// A colony world with the player's message ticker, which tells of eggs,
// larvae and new ants, and an empty template under `queen_name` for the
// caller to make its queens from.
struct BroodWorld {
  ColonyWorld colony;
  Info* info = &colony.scene().create("Info").add_component<Info>();
  Object* queen_template;

  explicit BroodWorld(const char* queen_name) : queen_template(&colony.engine().templates().create(queen_name)) {}
};

}  // namespace fm::testing
