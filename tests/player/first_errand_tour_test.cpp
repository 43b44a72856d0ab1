#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/first_hint.h"
#include "support/game_scene.h"
#include "support/scripted_play.h"

namespace fm {
namespace {

// The first errand's own script, played as a new player plays it: each
// step of the tour shows once the step before is done, in order.
TEST(FirstErrandTour, ShowsEachStepWhenTheOneBeforeIsDone) {
  const testing::ScriptedPlay play = testing::play_script("first_session.txt", {.seconds = 40});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  const auto shown = play.all("tour step shown");
  ASSERT_EQ(shown.size(), 5u) << play.output;
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].detail.substr(0, 2), std::to_string(i + 1) + " ") << shown[i].detail;
    if (i == 0) continue;
    const testing::PlayEvent* done = play.first("tour step done", 0.0, std::to_string(i));
    ASSERT_TRUE(done) << "step " << i;
    EXPECT_LE(done->time, shown[i].time);
    EXPECT_GT(shown[i].time, shown[i - 1].time);
  }
  // The steps follow what the player did.
  const testing::PlayEvent* bite_event = play.first("player bit a piece off");
  const testing::PlayEvent* stored_event = play.first("player stored food");
  const testing::PlayEvent* panel_event = play.first("player opened the panel of");
  ASSERT_TRUE(bite_event && stored_event && panel_event) << play.output;
  const double bite = bite_event->time, stored = stored_event->time, panel = panel_event->time;
  EXPECT_LT(shown[1].time, bite) << "told to bite before the bite";
  EXPECT_GE(shown[2].time, bite) << "told to carry it home once it is held";
  EXPECT_LT(shown[3].time, stored);
  EXPECT_GE(shown[4].time, stored) << "the panel step comes after the store";
  const testing::PlayEvent* last = play.first("tour step done", 0.0, "5");
  ASSERT_TRUE(last);
  EXPECT_GE(last->time, panel);
}

struct TourGame : testing::GameScene {
  TourGame() : GameScene(testing::MenuChoice{.size = 0}) { engine().run_frames(2); }
  Object& tour() { return *scene().find("Player screen/Hint/Tour", true); }
  std::string step() { return scene().find("Player screen/Hint/Tour/Step", true)->get_component<Text>()->text; }
  FirstHint& hint() { return *scene().find_component<FirstHint>(true); }
};

TEST(FirstErrandTour, IsKeptAsDoneAndGoesOnWhereItWasLeft) {
  TourGame game;
  const std::vector<std::string> steps = game.hint().steps;
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_TRUE(game.tour().is_active_in_hierarchy());
  EXPECT_EQ(game.step(), steps[0]);

  // A tour left after two steps goes on with the third in the next game.
  game.engine().preferences().set_int(game.hint().tour_key, 2);
  game.engine().load_scene_now(2);
  game.engine().run_frames(2);
  EXPECT_EQ(game.step(), steps[2]);

  // Skipped with its button: gone, now and in every game after.
  game.scene().find("Player screen/Hint/Tour/Skip", true)->get_component<Button>()->click();
  game.engine().frame();
  EXPECT_FALSE(game.tour().is_active_in_hierarchy());
  EXPECT_EQ(game.engine().preferences().get_int(game.hint().tour_key), 5);
  game.engine().load_scene_now(2);
  game.engine().run_frames(2);
  EXPECT_FALSE(game.tour().is_active_in_hierarchy());
}

}  // namespace
}  // namespace fm
