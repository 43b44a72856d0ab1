#include "presentation/play_time_reminder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/input_script.h"
#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"
#include "player/player_movement.h"
#include "support/game_scene.h"
#include "support/scripted_play.h"

namespace fm {
namespace {

struct Playing {
  testing::GameScene game;
  PlayTimeReminder& reminder() { return *game.scene().find_component<PlayTimeReminder>(); }
  Object& panel() { return *reminder().panel.get(); }
  void play(float seconds) { game.engine().run_frames(static_cast<int>(seconds / 0.02f)); }
};

// The break panel comes after the stretch the player chose, says how long
// they played, goes with its button and comes again a stretch later.
TEST(PlayTimeReminder, ComesAfterTheChosenStretchAndAgainAfterTheNext) {
  Playing world;
  world.game.engine().preferences().set_int(PlayTimeReminder::preference_key, 2);
  world.play(110);
  EXPECT_FALSE(world.panel().is_active_self());
  world.play(15);
  ASSERT_TRUE(world.panel().is_active_self());
  EXPECT_EQ(world.reminder().message->text.substr(0, world.reminder().message->text.find('\n')),
            "你已经连续玩了 2 分钟。");
  world.game.scene().find("Break reminder/Break panel/Close")->get_component<Button>()->click();
  EXPECT_FALSE(world.panel().is_active_self());
  world.play(100);
  EXPECT_FALSE(world.panel().is_active_self());
  world.play(30);
  EXPECT_TRUE(world.panel().is_active_self());
}

// Paused time and game speed do not count as more play; an action under
// way holds the panel back until it ends.
TEST(PlayTimeReminder, WaitsForPauseSpeedAndTheAntsActions) {
  Playing world;
  world.game.engine().preferences().set_int(PlayTimeReminder::preference_key, 1);
  world.game.engine().game_speed().set_speed(4.0f);
  world.play(50);  // 50 s of the player's time, 200 s of the game's
  EXPECT_FALSE(world.panel().is_active_self());
  world.game.engine().game_speed().set_speed(1.0f);
  world.game.engine().game_speed().set_paused(GameSpeed::Reason::menu, true);
  world.play(30);
  world.game.engine().game_speed().set_paused(GameSpeed::Reason::menu, false);
  EXPECT_FALSE(world.panel().is_active_self());
  Player_Brain& ant = *world.reminder().player.get();
  ant.current_object_in_mandibuala = world.game.scene().find("Apple by the nest");
  world.play(20);
  EXPECT_FALSE(world.panel().is_active_self()) << "not while carrying";
  ant.current_object_in_mandibuala = nullptr;
  world.play(0.1f);
  EXPECT_TRUE(world.panel().is_active_self());
}

// The player walks to the apple and bites a piece off just before the
// stretch ends: the panel waits until the bite is over and the piece is
// eaten, and never shows while the ant is held in an action.
TEST(PlayTimeReminder, NeverComesDuringABite) {
  Playing world;
  world.game.engine().preferences().set_int(PlayTimeReminder::preference_key, 1);
  auto read = read_input_script(std::filesystem::path(FM_SOURCE_DIR) / "tools/scripts/play_eat_bitten_piece.txt");
  ASSERT_TRUE(read.script) << read.error;
  ScriptPlayer script(std::move(*read.script));
  world.play(54.0f);  // the bite, 5.4 s into the script, ends 3.4 s past the minute
  const Player_Brain& ant = *world.reminder().player.get();
  bool bit_at_the_minute = false;
  while (!script.finished()) {
    script.before_frame(world.game.scene());
    const bool acting = ant.mover->is_stop || ant.current_object_in_mandibuala;
    world.game.engine().frame();
    const double played = world.game.scene().clock().time_precise();
    if (played > 60.0 && played < 60.1) bit_at_the_minute = ant.mover->is_stop && !ant.current_object_in_mandibuala;
    ASSERT_FALSE(world.panel().is_active_self() && acting) << "came at " << played << " s, during an action";
  }
  EXPECT_TRUE(bit_at_the_minute) << "the minute ran out while the ant was biting";
  // The rest of the piece is eaten as the script ate the first halves.
  for (int bites = 0; bites < 6 && ant.current_object_in_mandibuala; ++bites) {
    EXPECT_FALSE(world.panel().is_active_self()) << "not while a piece is in the mandibles";
    world.game.scene().find("Consume", true)->get_component<Button>()->click();
    world.play(4.0f);
  }
  world.play(1.0f);
  EXPECT_TRUE(world.panel().is_active_self()) << "comes once the ant is free";
}

TEST(PlayTimeReminder, TellsTheTimePlayedInHoursAndMinutes) {
  const std::pair<float, const char*> cases[] = {
      {60 * 60, "你已经连续玩了 1 小时。"},
      {65 * 60 + 20, "你已经连续玩了 1 小时 5 分钟。"},
      {15 * 60, "你已经连续玩了 15 分钟。"},
  };
  for (const auto& [seconds, first_line] : cases) {
    const std::string text = PlayTimeReminder::text_for(seconds);
    EXPECT_EQ(text.substr(0, text.find('\n')), first_line);
  }
}

// The player picks a shorter stretch in the settings; it is kept, and the
// panel comes after it.
TEST(PlayTimeReminder, TheSettingsChooseTheStretch) {
  Playing world;
  Object* settings = world.game.scene().find("Settings screen", true);
  ASSERT_NE(settings, nullptr);
  settings->set_active(true);  // as the pause menu's 设置 opens it
  world.play(0.1f);
  Object* choice = world.game.scene().find("Settings screen/Break reminder", true);
  ASSERT_NE(choice, nullptr);
  Dropdown& dropdown = *choice->get_component<Dropdown>();
  EXPECT_EQ(dropdown.value, 0) << "every hour until the player says otherwise";
  dropdown.set_value(2);
  EXPECT_EQ(world.game.engine().preferences().get_int(PlayTimeReminder::preference_key), 15);
  settings->set_active(false);
  world.play(14 * 60);
  EXPECT_FALSE(world.panel().is_active_self());
  world.play(61);
  EXPECT_TRUE(world.panel().is_active_self());
}

// Through play: the player picks a break every 15 minutes in the settings
// and plays on; the panel comes a quarter of an hour later, once. An
// unwatched run leaves the player's own preferences as they were (the
// scene test above shows the choice written in a game a player watches).
TEST(PlayTimeReminder, APlayerChoosesAQuarterOfAnHourAndGetsTheBreak) {
  const testing::ScriptedPlay play = testing::play_script("break_reminder.txt", {.seconds = 912});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  ASSERT_EQ(play.count("break suggested"), 1u) << play.output;
  const testing::PlayEvent& come = *play.first("break suggested");
  EXPECT_NEAR(come.time, 900.0, 5.0);
  EXPECT_EQ(come.detail, "你已经连续玩了 15 分钟。");
  Preferences kept{DataFolder(play.data->path())};
  EXPECT_EQ(kept.get_int(PlayTimeReminder::preference_key), 0);
}

}  // namespace
}  // namespace fm
