#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/test_world.h"

namespace fm {
namespace {

using testing::ProgramRun;

// The game binary copied into a folder of its own, as a player might move it.
class MovedProgram : public ::testing::Test {
 protected:
  // folder_ is declared before program_ and so is built first; with the two members swapped, this
  // would read the path of a folder not yet constructed.
  MovedProgram() : program_(folder_.path() / "formicarium") {
    std::filesystem::copy_file(FM_BINARY_PATH, program_);
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(data());
  }
  std::filesystem::path data() const { return folder_.path() / "data"; }
  std::string headless(const std::string& extra = "") const {
    // The arguments travel as one string, so the quotes keep a path with spaces in it together.
    return "--headless --seconds 0.1 --data-dir '" + data().string() + "' " + extra;
  }

  testing::TempFolder folder_;
  std::filesystem::path program_;
};

TEST_F(MovedProgram, WithoutContentItNamesEveryPlaceItLookedAndExits1) {
  const ProgramRun result = testing::run_program(headless(), program_);
  EXPECT_EQ(result.exit_code, 1) << result.output;
  EXPECT_NE(result.output.find((folder_.path() / "content/scenes/build_list.json").string()), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("share/formicarium/scenes/build_list.json"), std::string::npos) << result.output;
  // It never falls back on the tree it was built from.
  EXPECT_EQ(result.output.find("colony:"), std::string::npos) << result.output;
}

TEST_F(MovedProgram, FindsContentBesideItOrWhereItIsTold) {
  std::filesystem::copy(FM_BUILD_CONTENT_DIR, folder_.path() / "content", std::filesystem::copy_options::recursive);
  EXPECT_EQ(testing::run_program(headless(), program_).exit_code, 0);
  std::filesystem::rename(folder_.path() / "content", folder_.path() / "elsewhere");
  const ProgramRun told =
      testing::run_program(headless("--content-dir '" + (folder_.path() / "elsewhere").string() + "'"), program_);
  EXPECT_EQ(told.exit_code, 0) << told.output;
}

TEST_F(MovedProgram, AContentFolderMissingASceneNamesTheFile) {
  const std::filesystem::path content = folder_.path() / "content";
  std::filesystem::copy(FM_BUILD_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  // The rest of the copy stays whole, so the failure concerns this one file and not the search for
  // the folder.
  std::filesystem::remove(content / "scenes/game.json");
  const ProgramRun result = testing::run_program(headless(), program_);
  EXPECT_EQ(result.exit_code, 1) << result.output;
  EXPECT_NE(result.output.find((content / "scenes/game.json").string() + ": missing"), std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace fm
