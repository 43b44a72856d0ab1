#include <gtest/gtest.h>

#include <string>

#include "platform/storage/data_folder.h"
#include "support/program_run.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The pause menu's way out, played through the player's own presses: the
// slot holds what the player chose.
TEST(SaveChoices, TheSaveDialogWritesTheSlotOnceOrLeavesItAsItWas) {
  struct Case {
    const char* script;
    bool slot_changes;
  };
  const Case cases[] = {{"leave_without_saving.txt", false}, {"save_and_leave.txt", true}};
  for (const Case& c : cases) {
    testing::TempFolder data;
    const std::string folder = " --data-dir '" + data.path().string() + "'";
    const testing::ProgramRun made =
        testing::run_program("--headless --seconds 2 --world-size 0 --save-as keep" + folder);
    ASSERT_EQ(made.exit_code, 0) << made.output;
    const DataFolder saves(data.path());
    const auto before = saves.read_text("keep_savegame.dat");
    ASSERT_TRUE(before);
    const std::string script = std::string(FM_SOURCE_DIR) + "/tools/scripts/" + c.script;
    const testing::ProgramRun played =
        testing::run_program("--headless --seconds 6 --load keep --script '" + script + "'" + folder);
    ASSERT_EQ(played.exit_code, 0) << played.output;
    EXPECT_NE(played.output.find("scene 1 'menu' loaded"), std::string::npos) << c.script << ": back in the menu";
    const auto after = saves.read_text("keep_savegame.dat");
    EXPECT_EQ(after != before, c.slot_changes) << c.script;
    if (c.slot_changes) {
      EXPECT_EQ(saves.read_text("keep_savegame.dat.bak"), before) << c.script << ": the backup is the previous save";
    } else {
      EXPECT_FALSE(saves.exists("keep_savegame.dat.bak")) << c.script << ": nothing was written";
    }
  }
}

}  // namespace
}  // namespace fm
