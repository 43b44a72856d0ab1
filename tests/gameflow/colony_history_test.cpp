#include "gameflow/colony_history.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>

#include "app/colony_health.h"
#include "app/input_script.h"
#include "gameflow/colony_charts.h"
#include "gameflow/saved_world.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/chart.h"
#include "support/game_scene.h"
#include "support/program_run.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The shipped game scene, a new size-0 world as the menu starts it, with
// its own overview's history.
struct HistoryGame : testing::GameScene {
  HistoryGame() : GameScene(testing::MenuChoice{.size = 0}) {}
  Colony_History& history() { return *scene().find_component<Colony_History>(true); }
};

int total_income(const std::deque<ColonySample>& samples) {
  return std::accumulate(samples.begin(), samples.end(), 0,
                         [](int sum, const ColonySample& s) { return sum + s.food_income; });
}

TEST(ColonyHistory, EachSampleIsWhatTheReportSaysAtThatMoment) {
  HistoryGame game;
  ColonyHealth& health = colony_health(game.scene());
  unsigned long long seen = 0;
  int compared = 0;
  game.engine().run_for(240.1, [&] {
    const Colony_History& history = game.history();
    if (history.version() == seen) return;
    seen = history.version();
    const ColonySample& s = history.samples().back();
    const ColonyHealthFigures f = health.figures();
    ASSERT_NEAR(s.time, f.game_seconds, 0.05) << "sampled at the report's moment";
    EXPECT_EQ(s.census.forager, f.ants.at("forager")) << s.time;
    EXPECT_EQ(s.census.nest_worker, f.ants.at("nest_worker")) << s.time;
    EXPECT_EQ(s.census.queen, f.ants.at("queen")) << s.time;
    EXPECT_EQ(s.census.male, f.ants.at("male")) << s.time;
    EXPECT_EQ(s.census.eggs, f.eggs) << s.time;
    EXPECT_EQ(s.census.larvae, f.larvae) << s.time;
    EXPECT_EQ(s.census.pupae, f.pupae) << s.time;
    EXPECT_EQ(s.census.food_stored, f.food_stored) << s.time;
    EXPECT_EQ(total_income(history.samples()), f.food_brought_in) << s.time;
    ASSERT_EQ(f.history.size(), history.samples().size());
    EXPECT_EQ(f.history.back(), s) << "the report's arrays are the charts' series";
    ++compared;
  });
  EXPECT_EQ(compared, 240 / 5) << "a sample every 5 game seconds";
  EXPECT_GT(total_income(game.history().samples()), 0) << "foragers stored food in four minutes";
}

TEST(ColonyHistory, KeepsItsBoundAndItsTotalsOverALongRun) {
  HistoryGame game;
  Colony_History& history = game.history();
  history.sample_time = 1.0f;
  history.capacity = 16;
  game.engine().frame();  // the history is made with these numbers
  size_t most = 0;
  game.engine().run_for(600.0, [&] { most = std::max(most, history.samples().size()); });
  EXPECT_LE(most, 16u);
  EXPECT_GE(history.samples().size(), 8u) << "thinned, not emptied";
  EXPECT_EQ(history.stretch(), 64.0) << "ten minutes of 1 s samples in 16 places";
  const EventLog& events = event_log(game.scene());
  const ColonySample& last = history.samples().back();
  const double covered = std::accumulate(history.samples().begin(), history.samples().end(), 0.0,
                                         [](double sum, const ColonySample& s) { return sum + s.span; });
  EXPECT_NEAR(covered, last.time, 0.1) << "every stretch of the run is in one sample";
  EXPECT_LE(total_income(history.samples()), events.count("food stored"));
  EXPECT_GE(total_income(history.samples()), events.count("food stored") - 10) << "only the last stretch is open";
  for (size_t i = 1; i < history.samples().size(); ++i) {
    EXPECT_GT(history.samples()[i].time, history.samples()[i - 1].time);
  }
}

TEST(ColonyHistory, ComesBackFromItsLinesAndRefusesDamagedOnes) {
  HistoryGame played;
  played.engine().run_for(62.0);
  const std::vector<std::string> lines = played.history().history_lines();
  ASSERT_EQ(lines.size(), 12u);

  // Among a save's other lines, with damaged history lines between them.
  std::vector<std::string> save = {"2;0", "p;481;113;36;1"};
  save.insert(save.end(), lines.begin(), lines.begin() + 6);
  const std::vector<std::string> damaged = {
      "ch;31;5;8",                                 // cut short
      "ch;31;5;8;4;1;0;2;0;0;6;3;0;9",             // one field too many
      "ch;31;x;8;4;1;0;2;0;0;6;3;0",               // a span that is no number
      "ch;31;5;8;4;1;0;-2;0;0;6;3;0",              // a negative count
      "ch;31;0;8;4;1;0;2;0;0;6;3;0",               // a stretch of no time
      "ch;inf;5;8;4;1;0;2;0;0;6;3;0",              // no time at all
      "ch;1;5;8;4;1;0;2;0;0;6;3;0",                // earlier than the line before
      "ch;31;5;8;4;1;0;2;0;0;6;3;99999999999999",  // beyond any count
      "ch;;;;;;;;;;;;",                            // empty fields
  };
  save.insert(save.end(), damaged.begin(), damaged.end());
  save.insert(save.end(), lines.begin() + 6, lines.end());

  HistoryGame loaded;
  loaded.engine().run_for(2.0);
  const HistoryReading reading = loaded.history().restore_history(save);
  EXPECT_EQ(reading.samples, lines.size());
  std::vector<size_t> expected_refused;
  for (size_t i = 0; i < damaged.size(); ++i) expected_refused.push_back(2 + 6 + i + 1);
  EXPECT_EQ(reading.refused_lines, expected_refused);
  EXPECT_EQ(loaded.history().history_lines(), lines) << "the same samples, to the line";
  EXPECT_EQ(loaded.history().samples().back().census, played.history().samples().back().census);

  // The colony's time goes on from the last sample, not from the new clock.
  loaded.engine().run_for(5.0);
  ASSERT_EQ(loaded.history().samples().size(), lines.size() + 1);
  EXPECT_NEAR(loaded.history().samples().back().time, played.history().samples().back().time + 5.0, 0.05);
}

TEST(ColonyHistory, ASaveCarryingItsLinesStillLoadsInAGameThatDoesNotKnowThem) {
  HistoryGame played;
  played.engine().run_for(11.0);
  std::vector<std::string> save = {"2;0", "p;481;113;36;1"};
  for (const std::string& line : played.history().history_lines()) save.push_back(line);
  const SaveReading reading = read_save_lines(save);
  ASSERT_TRUE(reading.world) << reading.problem.describe();
  EXPECT_EQ(reading.world->objects.size(), 1u) << "the history lines are passed over";
}

// Half an hour of a new colony, then the player opens the overview with
// its 蚁群 button: the charts show the history, sample for sample.
TEST(ColonyCharts, ShowTheHistoryWhenThePlayerOpensTheOverview) {
  HistoryGame game;
  auto read = read_input_script(std::filesystem::path(FM_SOURCE_DIR) / "tools/scripts/overview_charts.txt");
  ASSERT_TRUE(read.script) << read.error;
  ScriptPlayer script(std::move(*read.script));
  ASSERT_EQ(script.check_widgets(game.scene()), "");
  while (!script.finished()) {
    script.before_frame(game.scene());
    game.engine().frame();
  }
  const Colony_Charts& charts = *game.scene().find_component<Colony_Charts>();
  ASSERT_TRUE(charts.object().is_active_in_hierarchy()) << "the overview is open";
  const std::deque<ColonySample>& samples = game.history().samples();
  ASSERT_GE(samples.size(), 1795u / 5);
  const Chart& ants = *charts.ants_chart;
  const Chart& brood = *charts.brood_chart;
  const Chart& food = *charts.food_chart;
  const Chart& deaths = *charts.deaths_chart;
  for (const Chart* chart : {&ants, &brood, &food, &deaths}) {
    EXPECT_TRUE(chart->is_shown());
    ASSERT_EQ(chart->times.size(), samples.size());
    ASSERT_EQ(chart->values.size(), chart->labels.size()) << chart->title;
  }
  int died = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const ColonySample& s = samples[i];
    EXPECT_EQ(ants.times[i], s.time);
    EXPECT_EQ(ants.values[0][i], s.census.forager);
    EXPECT_EQ(ants.values[1][i], s.census.nest_worker);
    EXPECT_EQ(ants.values[2][i], s.census.queen);
    EXPECT_EQ(ants.values[3][i], s.census.male);
    EXPECT_EQ(brood.values[0][i], s.census.eggs);
    EXPECT_EQ(brood.values[1][i], s.census.larvae);
    EXPECT_EQ(brood.values[2][i], s.census.pupae);
    EXPECT_EQ(food.values[0][i], s.census.food_stored);
    died += s.deaths;
    EXPECT_EQ(deaths.values[0][i], died) << "deaths add up";
  }
  EXPECT_GT(food.values[0].back(), 0.0f) << "the store filled in half an hour";
}

TEST(ColonyReport, CarriesTheChartsSeriesAsArrays) {
  testing::TempFolder data;
  const auto report = data.path() / "report.json";
  const testing::ProgramRun run = testing::run_program("--headless --seconds 30 --seed 1 --data-dir '" +
                                                       data.path().string() + "' --report '" + report.string() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const nlohmann::json figures = nlohmann::json::parse(DataFolder(data.path()).read_text("report.json").value());
  const nlohmann::json& history = figures.at("history");
  const size_t n = history.at("time").size();
  EXPECT_EQ(n, 6u) << "every 5 s of 30";
  for (const char* key : {"span", "forager", "nest_worker", "queen", "male", "eggs", "larvae", "pupae", "food_stored",
                          "food_brought_in", "deaths"}) {
    EXPECT_EQ(history.at(key).size(), n) << key;
  }
  EXPECT_NEAR(history["time"][n - 1].get<double>(), 30.0, 0.05);
  int income = 0;
  for (const auto& pieces : history["food_brought_in"]) income += pieces.get<int>();
  EXPECT_LE(income, figures.at("food_brought_in").get<int>());
  // The run ends on a sample: its last entries are the report's figures.
  for (const char* caste : {"forager", "nest_worker", "queen", "male"}) {
    EXPECT_EQ(history[caste][n - 1], figures["ants"][caste]) << caste;
  }
  for (const char* key : {"eggs", "larvae", "pupae", "food_stored"}) {
    EXPECT_EQ(history[key][n - 1], figures[key]) << key;
  }
}

// A world saved and loaded again keeps its charts: the samples before the
// save come back as they were and the history goes on after them.
TEST(ColonyHistory, TheSaveKeepsTheCharts) {
  testing::TempFolder data;
  const std::string folder = " --data-dir '" + data.path().string() + "'";
  const auto report_of = [&](const std::string& arguments, const char* name) {
    const std::filesystem::path file = data.path() / name;
    const testing::ProgramRun run = testing::run_program(arguments + folder + " --report '" + file.string() + "'");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
  };
  const nlohmann::json saved = report_of("--headless --seconds 40 --save-as charts", "saved.json");
  const nlohmann::json loaded = report_of("--headless --seconds 15 --load charts", "loaded.json");
  ASSERT_TRUE(saved.contains("history") && loaded.contains("history"));
  const auto& before = saved["history"]["time"];
  const auto& after = loaded["history"]["time"];
  ASSERT_GE(before.size(), 7u);
  ASSERT_GT(after.size(), before.size()) << "the history goes on after the load";
  for (const char* series : {"time", "forager", "food_stored"}) {
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(loaded["history"][series][i], saved["history"][series][i]) << series << " sample " << i;
  }
}

}  // namespace
}  // namespace fm
