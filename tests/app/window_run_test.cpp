/*
 * Checks what the program does when it needs a display or a picture file. The first test starts
 * the binary with the display variables removed and reads its output; the second calls
 * run_screenshot directly and looks at its return value and the files left behind.
 */
#include <gtest/gtest.h>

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

TEST(WindowRun, WithoutADisplayThePlainCommandPointsToHeadless) {
  testing::TempFolder data;
  const ProgramRun run = run_without_display("--data-dir '" + data.path().string() + "'");
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

TEST(WindowRun, ScreenshotOfTheGameSceneIsWritten) {
  testing::keep_display_open();
  testing::TempFolder data;
  CommandLine command;
  command.mode = CommandLine::Mode::screenshot;
  command.data_dir = data.path().string();
  command.content_dir = FM_SOURCE_CONTENT_DIR;
  command.screenshot_file = (data.path() / "game.png").string();
  command.frames = 2;
  EXPECT_EQ(run_screenshot(command), 0);
  // The lower bound tells a real picture from an empty or barely started file.
  EXPECT_GT(std::filesystem::file_size(command.screenshot_file), 10000u);
  // The first target lies in a folder that does not exist, the second is a kernel file that takes
  // no picture.
  for (const std::string& target : {(data.path() / "missing" / "game.png").string(), std::string("/proc/version")}) {
    SCOPED_TRACE(target);
    command.screenshot_file = target;
    EXPECT_EQ(run_screenshot(command), 1) << "a picture that was not written is a failure";
  }
  // The successful run must not leave its temporary file beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "game.png.tmp"));
}

}  // namespace
}  // namespace fm
