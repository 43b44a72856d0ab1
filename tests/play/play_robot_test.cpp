#include "play/play_robot.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace fm {
namespace {

using testing::RobotResult;
using testing::RobotRun;
using testing::start_points;

struct Sweep {
  int seeds;
  int headings;
  double seconds;
};

// The figures of many runs, summed, with the worst runs named so that a
// failure can be replayed.
struct SweepFigures {
  long long falls = 0;
  double stuck = 0.0;
  double max_move = 0.0;
  long long inside = 0;
  int runs = 0;
  std::string worst;
};

void add(SweepFigures& total, const RobotRun& run, const RobotResult& r) {
  ++total.runs;
  total.falls += r.figures.player_falls;
  total.stuck += r.figures.player_stuck_seconds;
  total.max_move = std::max(total.max_move, r.figures.player_max_frame_move);
  total.inside += r.figures.player_inside_solid;
  if (r.figures.player_falls > 0 || r.figures.player_stuck_seconds > 0 || r.figures.player_inside_solid > 0 ||
      r.figures.player_max_frame_move >= 1.0) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "  %s seed %u heading %.0f: falls %lld, stuck %.1f s, inside %lld, move %.2f m; ended at (%.1f, "
                  "%.1f, %.1f)\n",
                  run.start.name, run.seed, double(run.heading), r.figures.player_falls, r.figures.player_stuck_seconds,
                  r.figures.player_inside_solid, r.figures.player_max_frame_move, double(r.end.x), double(r.end.y),
                  double(r.end.z));
    total.worst += line;
  }
}

SweepFigures sweep_from(const testing::StartPoint& start, const Sweep& sweep) {
  SweepFigures total;
  for (int seed = 1; seed <= sweep.seeds; ++seed) {
    for (int h = 0; h < sweep.headings; ++h) {
      const RobotRun run{.seed = unsigned(seed),
                         .start = start,
                         .heading = 360.0f * float(h) / float(sweep.headings),
                         .seconds = sweep.seconds};
      const RobotResult result = testing::run_robot(run);
      EXPECT_TRUE(result.placed) << start.name << ": no floor under the start point";
      add(total, run, result);
    }
  }
  return total;
}

void expect_healthy(const char* where, const SweepFigures& f) {
  std::printf(
      "%s: %d runs; player_falls %lld, player_stuck_seconds %.1f, player_inside_solid %lld, "
      "player_max_frame_move %.2f m\n%s",
      where, f.runs, f.falls, f.stuck, f.inside, f.max_move, f.worst.c_str());
  EXPECT_EQ(f.falls, 0);
  EXPECT_EQ(f.stuck, 0.0);
  EXPECT_EQ(f.inside, 0);
  EXPECT_LT(f.max_move, 1.0);
}

class PlayRobot : public ::testing::TestWithParam<size_t> {};

// The robot plays from every start point: the player's ant never leaves
// the world, never sinks into a solid and is never left unable to walk.
TEST_P(PlayRobot, ThePlayersAntStaysInTheWorldAndCanAlwaysWalk) {
  const testing::StartPoint& start = start_points()[GetParam()];
  expect_healthy(start.name, sweep_from(start, Sweep{.seeds = 1, .headings = 2, .seconds = 20.0}));
}

INSTANTIATE_TEST_SUITE_P(FromEveryStartPoint, PlayRobot, ::testing::Range(size_t{0}, start_points().size()),
                         [](const auto& row) { return std::string(start_points()[row.param].name); });

// The whole sweep: 5 seeds x 8 headings x 120 game seconds from each start
// point. Too long for every build; tools/play-robot.sh runs it.
class PlayRobotSweep : public ::testing::TestWithParam<size_t> {};

TEST_P(PlayRobotSweep, FiveSeedsEightHeadingsTwoMinutes) {
  const testing::StartPoint& start = start_points()[GetParam()];
  expect_healthy(start.name, sweep_from(start, Sweep{.seeds = 5, .headings = 8, .seconds = 120.0}));
}

INSTANTIATE_TEST_SUITE_P(DISABLED_FromEveryStartPoint, PlayRobotSweep,
                         ::testing::Range(size_t{0}, start_points().size()),
                         [](const auto& row) { return std::string(start_points()[row.param].name); });

}  // namespace
}  // namespace fm
