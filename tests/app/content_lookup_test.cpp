#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_world.h"

namespace fm {
namespace {

struct ProgramRun {
  int exit_code;
  std::string output;
};

ProgramRun run(const std::filesystem::path& program, const std::string& arguments) {
  const std::string command = "'" + program.string() + "' " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string output;
  std::array<char, 512> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The game binary copied into a folder of its own, as a player might move it.
class MovedProgram : public ::testing::Test {
 protected:
  MovedProgram() : program_(folder_.path() / "formicarium") {
    std::filesystem::copy_file(FM_BINARY_PATH, program_);
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(data());
  }
  std::filesystem::path data() const { return folder_.path() / "data"; }
  std::string headless(const std::string& extra = "") const {
    return "--headless --seconds 0.1 --data-dir '" + data().string() + "' " + extra;
  }

  testing::TempFolder folder_;
  std::filesystem::path program_;
};

TEST_F(MovedProgram, WithoutContentItNamesEveryPlaceItLookedAndExits1) {
  const ProgramRun result = run(program_, headless());
  EXPECT_EQ(result.exit_code, 1) << result.output;
  EXPECT_NE(result.output.find((folder_.path() / "content/scenes/build_list.json").string()), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("share/formicarium/scenes/build_list.json"), std::string::npos) << result.output;
  // It never falls back on the tree it was built from.
  EXPECT_EQ(result.output.find("colony:"), std::string::npos) << result.output;
}

TEST_F(MovedProgram, FindsContentBesideItOrWhereItIsTold) {
  std::filesystem::copy(FM_BUILD_CONTENT_DIR, folder_.path() / "content", std::filesystem::copy_options::recursive);
  EXPECT_EQ(run(program_, headless()).exit_code, 0);
  std::filesystem::rename(folder_.path() / "content", folder_.path() / "elsewhere");
  const ProgramRun told = run(program_, headless("--content-dir '" + (folder_.path() / "elsewhere").string() + "'"));
  EXPECT_EQ(told.exit_code, 0) << told.output;
}

TEST_F(MovedProgram, AContentFolderMissingASceneNamesTheFile) {
  const std::filesystem::path content = folder_.path() / "content";
  std::filesystem::copy(FM_BUILD_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::filesystem::remove(content / "scenes/game.json");
  const ProgramRun result = run(program_, headless());
  EXPECT_EQ(result.exit_code, 1) << result.output;
  EXPECT_NE(result.output.find((content / "scenes/game.json").string() + ": missing"), std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace fm
