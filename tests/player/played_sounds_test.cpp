// The sounds of the shipped game as the player's own inputs make them,
// counted by the real program's mixer in a headless run: there is no sound
// device there, and the game plays on and mixes all the same.
#include <gtest/gtest.h>

#include <fstream>

#include "support/scripted_play.h"

namespace fm {
namespace {

using testing::ScriptedPlay;

int voices(const ScriptedPlay& play, const char* clip) {
  return play.report.contains("sound") ? play.report["sound"].value(clip, 0) : 0;
}

// An ant left standing where the game starts, for as long as the errand takes.
ScriptedPlay stand_still(double seconds) {
  testing::TempFolder folder;
  const std::filesystem::path script = folder.path() / "stand.txt";
  std::ofstream(script) << "wait " << seconds << "\n";
  return testing::play_script(script.string(), {.seconds = seconds});
}

TEST(PlayedSounds, EachStepOfAnErrandIsHeardAsThePlayerTakesIt) {
  constexpr double seconds = 40.0;
  const ScriptedPlay play = testing::play_script("play_sounds.txt", {.seconds = seconds});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  ASSERT_EQ(play.missing_in_order(
                {"player bit a piece off", "player ate", "player dropped", "player picked up", "player stored food"}),
            "")
      << play.output;
  ASSERT_TRUE(play.report.contains("sound")) << play.output;

  // Colony ants near the camera add their own picks and drops; the
  // player's are among them.
  EXPECT_GE(voices(play, "pick"),
            static_cast<int>(play.count("player bit a piece off") + play.count("player picked up")));
  EXPECT_GE(voices(play, "drop"), static_cast<int>(play.count("player dropped") + play.count("player stored food")));
  EXPECT_GE(voices(play, "eat"), static_cast<int>(play.count("player ate")));
  EXPECT_GE(voices(play, "bite"), 3) << "putting down, picking up and eating bite";
  EXPECT_EQ(voices(play, "meadow"), 1) << "the surface's ambience, from the start";
  EXPECT_EQ(voices(play, "burrow"), 1) << "the nest's, once the ant is in it";

  // A step to a stride: a few a second while the ant is steered, never one
  // a frame.
  const double driven = play.report["player"].value("driven_seconds", 0.0);
  ASSERT_GT(driven, 10.0);
  EXPECT_GT(voices(play, "step"), driven * 1.5);
  EXPECT_LT(voices(play, "step"), driven * 6.0);

  // Without the player's inputs none of those sounds comes but the
  // meadow's and the few of colony ants that pass the camera.
  const ScriptedPlay idle = stand_still(seconds);
  ASSERT_EQ(idle.exit_code, 0) << idle.output;
  for (const char* clip : {"step", "bite", "eat", "drop", "burrow"}) EXPECT_EQ(voices(idle, clip), 0) << clip;
  EXPECT_EQ(voices(idle, "meadow"), 1);
  EXPECT_LT(voices(idle, "pick"), voices(play, "pick"));
}

}  // namespace
}  // namespace fm
