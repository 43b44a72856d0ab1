#include <gtest/gtest.h>

#include <algorithm>

#include "app/input_script.h"
#include "brood/grabable_object.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"
#include "support/game_scene.h"
#include "support/scripted_play.h"
#include "support/view_world.h"

namespace fm {
namespace {

class ScriptedSession : public ::testing::TestWithParam<const char*> {};

// The replay a new player's first minutes come from: walk out, bite a
// piece off an apple, carry it down into the food chamber, put it down
// there, then order a nest worker to follow; the same with every button
// pressed by its key, and by a click at its place on the screen.
TEST_P(ScriptedSession, ANewPlayersFirstErrandsHappenInOrder) {
  testing::GameScene game(testing::MenuChoice{.size = 0});  // the smallest world, as a new game starts it
  std::vector<std::pair<std::string, std::string>> events;
  event_log(game.scene()).listen([&](double, std::string_view kind, std::string_view detail) {
    events.emplace_back(kind, detail);
  });
  auto read = read_input_script(std::filesystem::path(FM_SOURCE_DIR) / "tools/scripts" / GetParam());
  ASSERT_TRUE(read.script) << read.error;
  ScriptPlayer script(std::move(*read.script));
  ASSERT_EQ(script.check_widgets(game.scene()), "");
  while (!script.finished() && game.engine().clock().time_precise() < 60.0) {
    script.before_frame(game.scene());
    game.engine().frame();
  }
  ASSERT_TRUE(script.finished());

  const std::vector<std::string> expected = {"player bit a piece off", "player stored food",
                                             "player opened the panel of", "player ordered to follow"};
  auto at = events.begin();
  for (const std::string& kind : expected) {
    at = std::find_if(at, events.end(), [&](const auto& e) { return e.first == kind; });
    ASSERT_NE(at, events.end()) << "no '" << kind << "' after the steps before it";
  }
  AntColony& colony = *game.scene().find_component<AntColony>();
  ASSERT_EQ(colony.apple_list.size(), 1u) << "the piece is in the colony's store";
  EXPECT_FALSE(colony.apple_list[0]->get_component<Grabable_Object>()->is_reservated);
  size_t following = 0;
  for (Ant_Brain* ant : game.scene().find_components<Ant_Brain>()) following += ant->is_following_player ? 1 : 0;
  EXPECT_EQ(following, 1u);
}

// The same errand played by the game's own program, as a player replays it
// from the command line.
TEST(ScriptedPlays, TheFirstErrandPlaysHeadless) {
  const testing::ScriptedPlay play = testing::play_script("first_session.txt", {.seconds = 40});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  EXPECT_EQ(play.missing_in_order({"player bit a piece off", "player stored food", "player opened the panel of",
                                   "player ordered to follow"}),
            "")
      << play.output;
  ASSERT_TRUE(play.report.is_object()) << play.output;
  EXPECT_NEAR(play.report["game_seconds"].get<double>(), 40.0, 0.05);
}

// A script replays the same in the window and in a screenshot run as
// headless: every event at the same time, the errand's presses included.
TEST(ScriptedPlays, TheFirstErrandPlaysTheSameInTheWindowAndInAScreenshotRun) {
  testing::keep_display_open();
  testing::TempFolder shots;
  constexpr double seconds = 38.0;
  const testing::ScriptedPlay headless = testing::play_script("first_session.txt", {.seconds = seconds});
  ASSERT_EQ(headless.missing_in_order({"player bit a piece off", "player stored food", "player opened the panel of",
                                       "player ordered to follow"}),
            "");
  const auto lines_before_the_end = [&](const testing::ScriptedPlay& play) {
    std::vector<std::string> lines;
    for (const testing::PlayEvent& e : play.events)
      if (e.time < seconds) lines.push_back(std::to_string(e.time) + " " + e.kind + ": " + e.detail);
    return lines;
  };
  for (const bool window : {true, false}) {
    SCOPED_TRACE(window ? "window" : "screenshot");
    const testing::ScriptedPlay play = testing::play_script(
        "first_session.txt",
        {.seconds = seconds, .window = window, .screenshot = window ? "" : shots.path() / "errand.png"});
    ASSERT_EQ(play.exit_code, 0) << play.output;
    EXPECT_EQ(play.output.find("is not shown"), std::string::npos) << play.output;
    EXPECT_EQ(lines_before_the_end(play), lines_before_the_end(headless));
  }
}

INSTANTIATE_TEST_SUITE_P(ByButtonKeyAndClick, ScriptedSession,
                         ::testing::Values("first_session.txt", "first_session_keys.txt", "first_session_mouse.txt"));

}  // namespace
}  // namespace fm
