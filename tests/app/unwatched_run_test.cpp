#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "support/program_run.h"
#include "support/test_world.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A player's first session played headless walks the tour and shows the
// first hint, which a played game keeps as seen; the player's own file is
// left as it was, to the byte, and none is made where there was none.
TEST(UnwatchedRuns, LeaveThePlayersPreferencesAsTheyWere) {
  for (const std::optional<std::string>& preferences :
       {std::optional<std::string>(R"({"language": "zh",   "quality_level": 3})"
                                   "\n"),
        std::optional<std::string>()}) {
    testing::TempFolder data;
    const fs::path file = data.path() / "preferences.json";
    if (preferences) std::ofstream(file, std::ios::binary) << *preferences;
    const fs::path script = fs::path(FM_SOURCE_DIR) / "tools/scripts/first_session.txt";
    const testing::ProgramRun run =
        testing::run_program("--headless --seconds 40 --events --script '" + script.string() + "' --data-dir '" +
                             data.path().string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("tour step done"), std::string::npos) << "the run walked the tour";
    EXPECT_EQ(file_bytes(file), preferences);
  }
}

}  // namespace
}  // namespace fm
