#pragma once
#include <optional>

#include "colony/ant_colony.h"
#include "gameflow/game_info.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "support/test_world.h"

namespace fm::testing {

// What the player picks in the menu before a new game.
struct MenuChoice {
  int size = 0;  // world size 0..3
  int mode = 0;  // 0 normal, other values sandbox
};

// The game scene from the game's own content, started as the menu starts it:
// the choice rides into the scene on the "Game_Info" record. Without a
// choice there is no record, and the colony's generator keeps its own numbers.
class GameScene {
 public:
  explicit GameScene(std::optional<MenuChoice> choice = std::nullopt, uint64_t seed = 1)
      : engine_(game_content_settings(data_.path(), 0.02f, seed)) {
    if (choice) {
      Object& record = engine_.scene().create("Game_Info");
      record.set_survives_scene_change(true);
      Game_Info& info = record.add_component<Game_Info>();
      info.size = choice->size;
      info.mode = choice->mode;
    }
    engine_.load_scene_now(2);
  }
  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  AntColony& colony() { return *scene().find_component<AntColony>(); }

 private:
  TempFolder data_;
  Engine engine_;
};

}  // namespace fm::testing
