#include <gtest/gtest.h>

#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/save_slots.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

// A new size-0 game in the slot "auto", as the menu starts one.
class AutosavedGame {
 public:
  AutosavedGame() : engine_(testing::game_content_settings(data_.path(), 0.02f)) {
    engine_.preferences().set_float("autosave_minutes", 0.05f);  // 3 s
    Object& record = engine_.scene().create("Game_Info");
    record.set_survives_scene_change(true);
    Game_Info& info = record.add_component<Game_Info>();
    info.save_path = SaveSlots(engine_.data()).path_of("auto_savegame.dat");
    engine_.load_scene_now(2);
  }
  Engine& engine() { return engine_; }
  bool saved() const { return engine_.data().exists("auto_savegame.dat"); }
  void forget() { engine_.data().remove("auto_savegame.dat"); }

 private:
  testing::TempFolder data_;
  Engine engine_;
};

TEST(Autosave, KeepsTheWorldWhenTheFocusGoesTheSceneIsLeftAndEveryFewMinutes) {
  AutosavedGame game;
  game.engine().run_for(0.5);
  game.engine().post(AppEvent::focus_lost);
  EXPECT_FALSE(game.saved()) << "a world not yet built is never saved over a slot";
  game.engine().run_for(1.0);
  game.engine().post(AppEvent::focus_lost);
  EXPECT_TRUE(game.saved());
  game.forget();
  // 0.5 + 1.0 + 1.4 = 2.9 s, just short of the 3 s interval; the next 0.2 s carries the clock past
  // it.
  game.engine().run_for(1.4);
  EXPECT_FALSE(game.saved());
  game.engine().run_for(0.2);
  EXPECT_TRUE(game.saved()) << "three seconds after the start";
  game.forget();
  game.engine().load_scene_now(1);
  EXPECT_TRUE(game.saved()) << "leaving the game";
}

// The log tells which slot was saved, not what is in it.
TEST(Autosave, LogsOneLinePerSaveAndNoneOfTheSavesContent) {
  AutosavedGame game;
  game.engine().run_for(1.5);
  Log::instance().clear_recent();
  game.engine().post(AppEvent::focus_lost);
  ASSERT_TRUE(game.saved());
  const auto first_line = game.engine().data().read_lines("auto_savegame.dat")->front();
  int saved_lines = 0;
  for (const Log::Line& line : Log::instance().recent()) {
    EXPECT_EQ(line.text.find(first_line), std::string::npos) << line.text;
    if (line.text.starts_with("saved auto_savegame.dat: ")) ++saved_lines;
  }
  EXPECT_EQ(saved_lines, 1);
}

}  // namespace
}  // namespace fm
