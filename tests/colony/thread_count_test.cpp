// The colony's passes spread over the cores read the world and write only
// their own answers, which are applied in one fixed order: a seed gives
// the same world whatever the number of threads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "colony/colony_world.h"
#include "platform/core/task_pool.h"
#include "support/program_run.h"

namespace fm {
namespace {

using testing::ColonyWorld;

struct AntAt {
  glm::vec3 position;
  int state;
  bool operator==(const AntAt&) const = default;
};

// Enough foragers among apples that their senses ask in many chunks.
std::vector<AntAt> foragers_after(int threads) {
  TaskPool::shared().set_threads(threads);
  ColonyWorld colony(0.02f, 7);
  Random& random = colony.scene().random();
  std::vector<glm::vec3> starts;
  for (int i = 0; i < 250; ++i) {
    starts.push_back({random.range(150.0f, 450.0f), 0.0f, random.range(150.0f, 450.0f)});
    colony.spawn_ant(starts.back());
  }
  for (int i = 0; i < 6; ++i) colony.spawn_apple({random.range(200.0f, 400.0f), 0.0f, random.range(200.0f, 400.0f)});
  colony.frames(400);
  std::vector<AntAt> ants;
  int walked = 0;
  for (Ant_Brain* brain : colony.scene().find_components<Ant_Brain>()) {
    ants.push_back({brain->object().position(), brain->state});
    if (glm::distance(brain->object().position(), starts[ants.size() - 1]) > 2.0f) ++walked;
  }
  EXPECT_GT(walked, 200) << "the foragers walk";
  TaskPool::shared().set_threads(1);
  return ants;
}

TEST(ThreadCount, ForagersWalkTheSameWithOneThreadAndFour) {
  const std::vector<AntAt> one = foragers_after(1);
  ASSERT_EQ(one.size(), 250u);
  EXPECT_TRUE(one == foragers_after(4));
}

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ThreadCount, TheGameReportsTheSameWithOneThreadAndFour) {
  testing::TempFolder folder;
  std::string reports[2];
  const int threads[2] = {1, 4};
  for (int k = 0; k < 2; ++k) {
    const auto report = folder.path() / ("report" + std::to_string(threads[k]) + ".json");
    const auto run = testing::run_program("--headless --seconds 300 --seed 1 --world-size 1 --threads " +
                                          std::to_string(threads[k]) + " --report '" + report.string() +
                                          "' --data-dir '" + (folder.path() / "data").string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    reports[k] = read_all(report);
  }
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[0], reports[1]);
}

TEST(ThreadCount, TheCommandLineRefusesCountsBeyondTheRange) {
  for (const char* count : {"0", "9"}) {
    EXPECT_EQ(testing::run_program(std::string("--headless --seconds 1 --threads ") + count).exit_code, 2) << count;
  }
}

}  // namespace
}  // namespace fm
