#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct Event {
  std::string kind, detail;
};

// The shipped game played headless from one of its input scripts, in a
// normal game from the game's own scene; what the event log wrote, and
// the colony health report.
struct ScriptedGame {
  ScriptedGame(const std::string& script, int seconds) {
    const auto report_file = data.path() / "report.json";
    run = testing::run_program("--headless --seed 1 --events --seconds " + std::to_string(seconds) + " --script '" +
                               std::string(FM_SOURCE_DIR) + "/tools/scripts/" + script + "' --data-dir '" +
                               data.path().string() + "' --report '" + report_file.string() + "'");
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      // "[    33.26 s] cave built: tunnel_straight(Clone)"
      const size_t close = line.find(" s] ");
      if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
      const std::string rest = line.substr(close + 4);
      const size_t colon = rest.find(": ");
      events.push_back(colon == std::string::npos ? Event{rest, ""}
                                                  : Event{rest.substr(0, colon), rest.substr(colon + 2)});
    }
    if (std::ifstream in(report_file); in) report = nlohmann::json::parse(in, nullptr, false);
  }
  size_t count(const std::string& kind, const std::string& detail_begins = "") const {
    return size_t(std::count_if(events.begin(), events.end(), [&](const Event& e) {
      return e.kind == kind && e.detail.rfind(detail_begins, 0) == 0;
    }));
  }
  bool saw(const std::string& kind, const std::string& detail) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const Event& e) { return e.kind == kind && e.detail == detail; });
  }

  testing::TempFolder data;
  testing::ProgramRun run;
  std::vector<Event> events;
  nlohmann::json report;
};

TEST(ScriptedNest, APlayerBuildsATunnelAndAChamberAndDigsBothOpen) {
  const ScriptedGame game("build_and_dig.txt", 200);
  ASSERT_EQ(game.run.exit_code, 0) << game.run.output;
  for (const char* cave : {"tunnel_straight(Clone)", "chamber_small(Clone)"}) {
    EXPECT_TRUE(game.saw("cave built", cave)) << cave;
    EXPECT_TRUE(game.saw("cave opened", cave)) << cave;
  }
  EXPECT_EQ(game.count("player picked up", "Build_Starter"), 0u) << "a build marker is never carried off";
  ASSERT_TRUE(game.report.is_object()) << game.run.output;
  EXPECT_EQ(game.report.value("caves_built", -1), 2);
  EXPECT_EQ(game.report.value("new_caves_entered", -1), 2) << "colony ants walk into both";
}

TEST(ScriptedNest, ThePlayerDigsTheClosedCaveOpenWithTheNestWorkersItCalls) {
  const ScriptedGame game("dig_closed_cave.txt", 100);
  ASSERT_EQ(game.run.exit_code, 0) << game.run.output;
  EXPECT_TRUE(game.saw("cave opened", "Closed cave"));
  const size_t by_player = game.count("player dug");
  const size_t digs = game.count("wall dug", "Closed cave/Wall");
  EXPECT_GT(by_player, 0u);
  EXPECT_GT(game.count("player ordered to dig"), 0u);
  EXPECT_GT(digs, by_player) << "the called nest workers dig too";
  EXPECT_GE(game.report.value("sound", nlohmann::json::object()).value("dig", 0), static_cast<int>(by_player))
      << "each dig is heard";
}

}  // namespace
}  // namespace fm
