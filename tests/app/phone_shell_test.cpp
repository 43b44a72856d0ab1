#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/scripted_play.h"

namespace fm {
namespace {

double first_bite(const testing::ScriptedPlay& play) {
  const testing::PlayEvent* bite = play.first("player bit a piece off");
  return bite ? bite->time : -1.0;
}

// The apple is reached at 5.4 s; the click on 咬 comes then, the tap five
// seconds later, and a bite takes four.
struct TouchCase {
  const char* arguments;
  double bite_from, bite_to;
};

class TouchOnly : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchOnly, AClickPressesAButtonOnlyWhereTheMouseCountsAndATapAlways) {
  const testing::ScriptedPlay play =
      testing::play_script("touch_only.txt", {.seconds = 16, .arguments = GetParam().arguments});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  EXPECT_GE(first_bite(play), GetParam().bite_from) << play.output;
  EXPECT_LE(first_bite(play), GetParam().bite_to) << play.output;
}

INSTANTIATE_TEST_SUITE_P(MouseAndPhone, TouchOnly,
                         ::testing::Values(TouchCase{"", 9.0, 10.0}, TouchCase{"--touch", 14.0, 15.0}));

// Back opens the pause menu in play, leaves the settings for the pause
// panel and the pause panel for the game: game time stands from 1 s to 4 s.
TEST(PhoneBack, GoesBackOneScreenAndOpensThePauseMenuInPlay) {
  const testing::ScriptedPlay play = testing::play_script("phone_back.txt", {.seconds = 6});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  ASSERT_TRUE(play.report.is_object()) << play.output;
  EXPECT_NEAR(play.report["game_seconds"].get<double>(), 3.0, 0.05) << play.output;
  EXPECT_EQ(play.output.find("is not shown"), std::string::npos) << play.output;
}

std::string log_of(const testing::ScriptedPlay& play) {
  std::ifstream in(play.data->path() / "formicarium.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sent away two seconds into a loaded game, the game is saved and stops;
// back in front it waits in its pause menu. The window takes the events
// from SDL's queue, the headless run at once: the same save either way.
TEST(PhoneBackground, SavesAndStopsTheGameWhichWaitsWhenItComesBack) {
  double saved_seconds[2] = {0.0, 0.0};
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "window" : "headless");
    auto data = std::make_shared<testing::TempFolder>();
    const std::filesystem::path wait = data->path() / "wait.txt";
    std::ofstream(wait) << "wait 3\n";
    const testing::ScriptedPlay made =
        testing::play_script(wait.string(), {.seconds = 3, .arguments = "--save-as phone", .data = data});
    ASSERT_EQ(made.exit_code, 0) << made.output;
    const double loaded = std::stod(made.saved("phone").at(0).at(3));
    const testing::ScriptedPlay play = testing::play_script(
        "phone_background.txt", {.seconds = 7, .arguments = "--load phone", .window = window, .data = data});
    ASSERT_EQ(play.exit_code, 0) << play.output;
    EXPECT_NE(log_of(play).find("autosave (losing the focus): phone_savegame.dat"), std::string::npos);
    saved_seconds[window] = std::stod(play.saved("phone").at(0).at(3));
    EXPECT_GT(saved_seconds[window], loaded);
    if (!window) {
      ASSERT_TRUE(play.report.is_object()) << play.output;
      EXPECT_NEAR(play.report["game_seconds"].get<double>(), 2.0, 0.05) << "paused from 2 s to the end";
    }
  }
  EXPECT_NEAR(saved_seconds[1], saved_seconds[0], 0.05)
      << "the window's closing save found the game as it was sent away";
}

}  // namespace
}  // namespace fm
