#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/run_modes.h"
#include "support/program_run.h"
#include "support/view_world.h"

namespace fm {
namespace {

using testing::ProgramRun;

// Runs the game with no display in its environment, the output collected.
ProgramRun run_without_display(const std::string& arguments) {
  return testing::run_program(arguments, FM_BINARY_PATH, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
}

// The failed start ends the run as failed, not as a crash, and is in the
// log too, where a player who started it from a menu finds it.
TEST(WindowRun, WithoutADisplayThePlainCommandPointsToHeadless) {
  testing::TempFolder data;
  const ProgramRun run = run_without_display("--data-dir '" + data.path().string() + "'");
  EXPECT_EQ(run.exit_code, 1) << run.output;
  EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
  std::ifstream log(data.path() / "formicarium.log");
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("[error] the game could not start: no display"), std::string::npos) << logged;
}

TEST(WindowRun, ScreenshotOfTheGameSceneIsWritten) {
  testing::TempFolder data;
  // The game's own program, as a player runs it; its leak check is left
  // out, as for every drawn run of it (the graphics driver's memory).
  const auto shoot = [&](const std::string& target) {
    return testing::run_program("--screenshot '" + target + "' --frames 2 --data-dir '" + data.path().string() + "'",
                                FM_BINARY_PATH, "ASAN_OPTIONS=detect_leaks=0 ");
  };
  const std::string picture = (data.path() / "game.png").string();
  const testing::ProgramRun made = shoot(picture);
  EXPECT_EQ(made.exit_code, 0) << made.output;
  EXPECT_GT(std::filesystem::file_size(picture), 10000u);
  for (const std::string& target : {(data.path() / "missing" / "game.png").string(), std::string("/proc/version")}) {
    SCOPED_TRACE(target);
    const testing::ProgramRun run = shoot(target);
    EXPECT_EQ(run.exit_code, 1) << "a picture that was not written is a failure\n" << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(data.path() / "game.png.tmp"));
}

}  // namespace
}  // namespace fm
