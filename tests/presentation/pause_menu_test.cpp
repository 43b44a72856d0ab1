#include "presentation/pause_menu.h"

#include <gtest/gtest.h>

#include "platform/content/template_library.h"
#include "platform/core/engine.h"
#include "platform/core/game_speed.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game's own pause layout over an empty scene, stepped at 50 frames a
// second.
struct PauseWorld {
  testing::TempFolder data;
  Engine engine{testing::game_content_settings(data.path(), 0.02f)};
  PauseMenu* menu = nullptr;
  Object* panel = nullptr;
  Text* label = nullptr;

  PauseWorld() {
    Object* layout = engine.templates().get("pause_menu");
    EXPECT_NE(layout, nullptr);
    Object& copy = engine.scene().instantiate(*layout);
    menu = copy.get_component<PauseMenu>();
    panel = copy.find_child("Panel");
    label = copy.find_child("Speed/Label")->get_component<Text>();
    engine.run_frames(1);
  }
  Input& input() { return engine.scene().system<Input>(); }
  void press_escape() {
    input().set_key(Key::escape, true);
    engine.run_frames(1);
    input().set_key(Key::escape, false);
    engine.run_frames(1);
  }
  std::string speed_label() const { return label->text; }
};

TEST(Pause, EscapeStopsGameTimeAndShowsThePanelUntilPressedAgain) {
  PauseWorld world;
  ASSERT_NE(world.menu, nullptr);
  ASSERT_NE(world.panel, nullptr);
  EXPECT_FALSE(world.panel->is_active_self());
  world.press_escape();
  EXPECT_TRUE(world.panel->is_active_self());
  const double stopped_at = world.engine.clock().time_precise();
  world.engine.run_frames(50);
  // Exact equality is intended: a stopped clock adds nothing, so there is no rounding to allow
  // for.
  EXPECT_EQ(world.engine.clock().time_precise(), stopped_at);
  EXPECT_EQ(world.speed_label(), "已暂停");
  world.press_escape();
  EXPECT_FALSE(world.panel->is_active_self());
  world.engine.run_frames(50);
  // The second press runs 2 frames and then 50 follow, yet only 51 count: 51 * 0.02 = 1.02. The
  // frame that handles the key still adds no game time.
  EXPECT_NEAR(world.engine.clock().time_precise() - stopped_at, 1.02, 1e-6);
}

TEST(Pause, LosingFocusPausesAndTheGameWaitsForResumeAfterFocusReturns) {
  PauseWorld world;
  GameSpeed& speed = world.engine.game_speed();
  speed.set_paused(GameSpeed::Reason::focus, true);
  // The menu has to see the focus pause while it lasts. Afterwards clearing the focus reason is
  // not enough, and the clock stands until resume is called.
  world.engine.run_frames(2);
  speed.set_paused(GameSpeed::Reason::focus, false);
  const double stopped_at = world.engine.clock().time_precise();
  world.engine.run_frames(10);
  EXPECT_EQ(world.engine.clock().time_precise(), stopped_at);
  EXPECT_TRUE(world.panel->is_active_self());
  world.menu->resume();
  world.engine.run_frames(10);
  EXPECT_GT(world.engine.clock().time_precise(), stopped_at);
}

TEST(Pause, SpeedButtonCyclesOneTwoFourAndGameTimeFollows) {
  PauseWorld world;
  const struct {
    float speed;
    const char* label;
  } steps[] = {{2.0f, "×2"}, {4.0f, "×4"}, {1.0f, "×1"}};
  // Ten frames are 0.2 s of unscaled time, so the rows expect 0.4, 0.8 and 0.2 s. The last row is
  // the step from 4 back to 1.
  for (const auto& step : steps) {
    world.menu->next_speed();
    const double before = world.engine.clock().time_precise();
    world.engine.run_frames(10);
    EXPECT_NEAR(world.engine.clock().time_precise() - before, 0.2 * step.speed, 1e-6);
    EXPECT_EQ(world.speed_label(), step.label);
  }
}

TEST(Pause, LeavingTheGameSceneDoesNotLeaveTheNextSceneFrozen) {
  PauseWorld world;
  world.menu->pause();
  // GameSpeed belongs to the engine and not to the scene, so a pause that outlived its menu would
  // hold the next scene still as well.
  world.engine.scene().destroy(world.menu->object());
  world.engine.run_frames(1);
  EXPECT_FALSE(world.engine.game_speed().paused());
}

TEST(GameSpeed, RefusesSpeedsOtherThanOneTwoAndFour) {
  GameSpeed speed;
  EXPECT_FALSE(speed.set_speed(3.0f));
  EXPECT_FALSE(speed.set_speed(0.0f));
  // A refused value leaves the speed as it was, here the initial 1.
  EXPECT_EQ(speed.speed(), 1.0f);
  EXPECT_TRUE(speed.set_speed(4.0f));
  EXPECT_EQ(speed.time_scale(), 4.0f);
}

}  // namespace
}  // namespace fm
