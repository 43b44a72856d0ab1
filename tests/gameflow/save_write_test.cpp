#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <random>

#include "gameflow/save_slots.h"
#include "gameflow/saved_world.h"
#include "support/test_world.h"

namespace fm {
namespace {

std::vector<std::string> world_lines(int ants) {
  std::vector<std::string> lines{"2;0", "p;481.5;113.25;18;0.75", "q;468.92;121.207;-11.495;1"};
  for (int i = 0; i < ants; ++i)
    lines.push_back("a;470." + std::to_string(i) + ";120.5;-3.25;" + std::to_string(i % 2));
  lines.push_back("n;450;118;-30;Closed cave;False;1;2;3");
  return lines;
}

// Files of the folder other than the slot and its backup.
std::vector<std::string> strays(const DataFolder& folder) {
  std::vector<std::string> found;
  for (const std::string& name : folder.list("*")) {
    if (name != "w_savegame.dat" && name != "w_savegame.dat.bak") found.push_back(name);
  }
  return found;
}

// The file size limit makes every write past `bytes` fail, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that the save code can report.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without special rights.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }

 private:
  rlimit previous_{};
};

TEST(SaveWrites, ASaveCutOffAtAnyByteLeavesThePreviousSaveWholeAndNoTemporaryFile) {
  testing::TempFolder root;
  const DataFolder folder(root.path());
  const SaveSlots slots(folder);
  const std::vector<std::string> old_lines = world_lines(2), new_lines = world_lines(6);
  ASSERT_TRUE(slots.write("w_savegame.dat", old_lines));
  const std::string old_text = join_lines(old_lines), new_text = join_lines(new_lines);
  // Stops one short of the full size, because a limit equal to the size would let the whole save
  // through.
  for (size_t cut = 0; cut < new_text.size(); ++cut) {
    bool written;
    {
      // The limit ends with this block, before the checks run.
      FileSizeLimit limit(cut);
      written = slots.write("w_savegame.dat", new_lines);
    }
    ASSERT_FALSE(written) << "a save cut at byte " << cut << " is reported";
    ASSERT_EQ(folder.read_text("w_savegame.dat"), old_text) << "cut at byte " << cut;
    ASSERT_EQ(strays(folder), std::vector<std::string>{}) << "cut at byte " << cut;
  }
  ASSERT_TRUE(slots.write("w_savegame.dat", new_lines));
  EXPECT_EQ(folder.read_text("w_savegame.dat"), new_text);
  EXPECT_EQ(folder.read_text("w_savegame.dat.bak"), old_text);
}

// The backup is only ever a save that passes its check; a damaged slot is
// kept aside before the new save replaces it.
TEST(SaveWrites, ADamagedSlotIsKeptAsideAndNeverBecomesTheBackup) {
  const std::string good = join_lines(write_save_lines(SavedWorld{}));
  const std::string cut = good.substr(0, good.rfind("end;"));  // cut at a line end
  std::string flipped = good;
  flipped[2] = flipped[2] == '0' ? '1' : '0';
  struct Case {
    const char* what;
    std::string slot;
    bool becomes_backup;
  };
  const Case cases[] = {
      {"a good save", good, true},
      {"an older save", "2;0\np;1;2;3;1\n", true},
      {"a save cut at a line end", cut, false},
      {"a save with a changed byte", flipped, false},
      {"garbage", "garbage\n", false},
  };
  for (const Case& c : cases) {
    testing::TempFolder root;
    const DataFolder folder(root.path());
    const SaveSlots slots(folder);
    ASSERT_TRUE(folder.write_text("w_savegame.dat.bak", "2;0\np;9;9;9;1\n"));
    ASSERT_TRUE(folder.write_text("w_savegame.dat", c.slot));
    std::string aside;
    ASSERT_TRUE(slots.write("w_savegame.dat", world_lines(1), &aside)) << c.what;
    EXPECT_EQ(folder.read_text("w_savegame.dat"), join_lines(world_lines(1))) << c.what;
    if (c.becomes_backup) {
      EXPECT_EQ(folder.read_text("w_savegame.dat.bak"), c.slot) << c.what;
      EXPECT_EQ(aside, "") << c.what;
    } else {
      EXPECT_EQ(folder.read_text("w_savegame.dat.bak"), "2;0\np;9;9;9;1\n") << c.what << ": the backup stays";
      EXPECT_EQ(aside, "w_savegame.dat.corrupt") << c.what;
      EXPECT_EQ(folder.read_text("w_savegame.dat.corrupt"), c.slot) << c.what;
    }
  }
}

TEST(SaveWrites, KillingTheGameDuringSavesLeavesTheOldOrTheNewSaveWhole) {
  testing::TempFolder root;
  const DataFolder folder(root.path());
  const SaveSlots slots(folder);
  const std::vector<std::string> worlds[] = {world_lines(3), world_lines(40)};
  const std::string texts[] = {join_lines(worlds[0]), join_lines(worlds[1])};
  ASSERT_TRUE(slots.write("w_savegame.dat", worlds[0]));
  const char* asked = std::getenv("FM_SAVE_KILLS");
  // tools/save_stress.sh runs it with 1000 kills.
  const int kills = asked ? std::atoi(asked) : 150;
  std::mt19937 random(5);
  int seen[2] = {0, 0};
  for (int k = 0; k < kills; ++k) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test; only the
      // kill ends it.
      for (int i = 0;; ++i) slots.write("w_savegame.dat", worlds[i % 2]);
    }
    // A wait of 0 to 7999 microseconds makes the kill fall at different points of a save.
    usleep(static_cast<useconds_t>(random() % 8000));
    kill(child, SIGKILL);
    // Returns once the child is gone, so nothing is still writing when the slot is read.
    waitpid(child, nullptr, 0);
    const auto text = folder.read_text("w_savegame.dat");
    ASSERT_TRUE(text == texts[0] || text == texts[1]) << "after kill " << k;
    // The comparison serves as the index: 0 for the smaller world, 1 for the larger.
    ++seen[text == texts[1]];
    slots.list();  // clears what a killed save left behind
    ASSERT_EQ(strays(folder), std::vector<std::string>{});
  }
  RecordProperty("old_whole", seen[0]);
  RecordProperty("new_whole", seen[1]);
}

}  // namespace
}  // namespace fm
