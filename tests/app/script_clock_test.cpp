#include <gtest/gtest.h>

#include <fstream>

#include "support/scripted_play.h"

namespace fm {
namespace {

struct PausedScript {
  const char* steps;
  double game_seconds;  // what a 10 s run's game time comes to
};

class ScriptClock : public ::testing::TestWithParam<PausedScript> {};

// A pause stops the game, not the script: its waits run on, and a
// headless run ends at its --seconds of the script's time.
TEST_P(ScriptClock, APauseStopsTheGameButNotTheScript) {
  testing::TempFolder folder;
  const std::filesystem::path script = folder.path() / "pause.txt";
  std::ofstream(script) << GetParam().steps;
  const testing::ScriptedPlay play = testing::play_script(script.string(), {.seconds = 10});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  ASSERT_TRUE(play.report.is_object()) << play.output;
  EXPECT_NEAR(play.report["game_seconds"].get<double>(), GetParam().game_seconds, 0.05);
}

INSTANTIATE_TEST_SUITE_P(PausedRuns, ScriptClock,
                         ::testing::Values(PausedScript{"wait 3\npress Pause_Button\nwait 2\npress Resume\n", 8.0},
                                           PausedScript{"wait 3\npress Pause_Button\n", 3.0},
                                           PausedScript{"wait 3\nkey escape down\nwait 0.1\nkey escape up\n", 3.02}));

}  // namespace
}  // namespace fm
