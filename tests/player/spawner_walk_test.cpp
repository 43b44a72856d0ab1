#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/input_script.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"
#include "support/game_scene.h"

namespace fm {
namespace {

// The spawner an "insect spawned" event names: "<insect> at <spawner> (x, y, z)".
std::string spawner_of(std::string_view detail) {
  const size_t at = detail.find(" at ");
  const size_t place = detail.rfind(" (");
  if (at == std::string_view::npos || place == std::string_view::npos || place < at) return std::string(detail);
  return std::string(detail.substr(at + 4, place - at - 4));
}

struct WokenSpawners {
  std::set<std::string> names;
  int insects = 0;
};

void listen(Scene& scene, WokenSpawners& woken) {
  event_log(scene).listen([&](double, std::string_view kind, std::string_view detail) {
    if (kind != "insect spawned") return;
    ++woken.insects;
    woken.names.insert(spawner_of(detail));
  });
}

// Walking the player's ant from the start to each spawner of the surface
// wakes every one of them, the wasps' too.
TEST(SpawnersInPlay, WalkingToEachWakesIt) {
  testing::GameScene game(testing::MenuChoice{.size = 0});
  WokenSpawners woken;
  listen(game.scene(), woken);
  auto read = read_input_script(std::filesystem::path(FM_SOURCE_DIR) / "tools/scripts/spawners_walk.txt");
  ASSERT_TRUE(read.script) << read.error;
  ScriptPlayer script(std::move(*read.script));
  ASSERT_EQ(script.check_widgets(game.scene()), "");
  while (!script.finished() && game.engine().clock().time_precise() < 150.0) {
    script.before_frame(game.scene());
    game.engine().frame();
  }
  const std::set<std::string> all = {"Beetle meadow", "Beetle ridge", "Spider hollow", "Wasp nest", "Beetle wood"};
  EXPECT_EQ(woken.names, all);
}

// Left alone, no spawner wakes: only the player's coming near does it.
TEST(SpawnersInPlay, NoneWakesWhileNobodyGoesNear) {
  testing::GameScene game(testing::MenuChoice{.size = 0});
  WokenSpawners woken;
  listen(game.scene(), woken);
  game.engine().run_for(600.0);
  EXPECT_EQ(woken.insects, 0) << "woken: " << (woken.names.empty() ? "" : *woken.names.begin());
}

}  // namespace
}  // namespace fm
