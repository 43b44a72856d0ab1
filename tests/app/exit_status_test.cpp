#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "support/program_run.h"
#include "support/test_world.h"

extern char** environ;

namespace fm {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A data folder with one good save "s" and the things a run can trip on.
class FailingRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProgramRun made = run("--headless --seconds 1.5 --world-size 0 --save-as s");
    ASSERT_EQ(made.exit_code, 0) << made.output;
  }
  ProgramRun run(const std::string& arguments, const std::string& environment = "") const {
    return testing::run_program(arguments + " --data-dir " + quoted(data()), FM_BINARY_PATH, environment);
  }
  fs::path data() const { return root_.path() / "data"; }
  fs::path path(const std::string& name) const { return root_.path() / name; }

  testing::TempFolder root_;
};

struct Failure {
  const char* what;
  std::string arguments;
  int status;
  std::string said;
};

TEST_F(FailingRuns, EachEndsAtOnceWithItsStatusAndReason) {
  fs::create_directories(path("a folder"));
  // Written the way saves were before they carried a check line, so that
  // only the cave it names is wrong with it.
  std::ofstream(data() / "cave_savegame.dat") << "2;0;False\np;481;113;36;1\nn;470;110;0;worker;True\n";
  fs::create_symlink("/dev/zero", data() / "zeros_savegame.dat");
  ASSERT_EQ(::mkfifo((data() / "pipe_savegame.dat").c_str(), 0600), 0);
  const Failure failures[] = {
      {"a script that is a folder", "--headless --seconds 1 --script " + quoted(path("a folder")), 2,
       "a folder: cannot be read (it is a folder, not a file)"},
      {"a script that is a device", "--headless --seconds 1 --script /dev/zero", 2,
       "/dev/zero: cannot be read (it is a device, not a file)"},
      {"a save naming an unknown cave", "--headless --seconds 5 --load cave", 2, "there is no cave named 'worker'"},
      {"a save that is a device", "--headless --seconds 5 --load zeros", 2, "cannot load the save 'zeros'"},
      {"a save that is a pipe", "--headless --seconds 5 --load pipe", 2, "cannot load the save 'pipe'"},
      {"an option where a name belongs", "--headless --seconds 5 --save-as --events", 2,
       "--save-as needs a value before the option '--events'"},
      {"a report into a missing folder", "--headless --seconds 1 --report " + quoted(path("no/such/r.json")), 1,
       "the health report could not be written"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    const ProgramRun result = run(f.arguments);
    EXPECT_EQ(result.exit_code, f.status) << result.output;
    EXPECT_NE(result.output.find(f.said), std::string::npos) << result.output;
    if (f.status == 2) {
      EXPECT_EQ(result.output.find("colony:"), std::string::npos) << "refused before the run";
    }
  }
  EXPECT_FALSE(fs::exists(path("no"))) << "no folder is made for a report";
}

// The stored copy of the save goes into preferences.json, which a large
// setting makes larger than the disk allows while the slot still fits.
TEST_F(FailingRuns, ASaveWhoseStoredCopyWasNotWrittenIsNotReportedAsSaved) {
  std::ofstream(data() / "preferences.json") << "{\"padding\": \"" << std::string(400000, 'x') << "\"}";
  const ProgramRun result = run("--headless --seconds 1.5 --world-size 0 --save-as t", "trap '' XFSZ; ulimit -f 200; ");
  EXPECT_EQ(result.exit_code, 1) << result.output;
  EXPECT_EQ(result.output.find("saved as"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("not the stored copy of the save in preferences.json"), std::string::npos)
      << result.output;
}

TEST_F(FailingRuns, AShotThatCannotBeWrittenFailsTheRun) {
  std::ofstream(path("shots.txt")) << "wait 0.05\nshot " << path("missing/shot.png").string() << "\n";
  const ProgramRun result = run("--screenshot " + quoted(path("last.png")) + " --frames 12 --size 480x270 --script " +
                                quoted(path("shots.txt")));
  EXPECT_EQ(result.exit_code, 1) << result.output;
  EXPECT_NE(result.output.find("shot " + path("missing/shot.png").string()), std::string::npos) << result.output;
}

TEST_F(FailingRuns, ASecondGameOnTheSameFolderIsRefusedWhileTheFirstRuns) {
  const std::string program = FM_BINARY_PATH, folder = data().string();
  const char* arguments[] = {program.c_str(), "--headless",   "--seconds", "100000",
                             "--data-dir",    folder.c_str(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t first = -1;
  ASSERT_EQ(posix_spawn(&first, program.c_str(), &quiet, nullptr, const_cast<char**>(arguments), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  // The first holds the folder once its number is in the lock file.
  const std::string number = std::to_string(first) + "\n";
  for (int i = 0; i < 600; ++i) {
    std::ifstream lock(data() / "formicarium.lock");
    if (std::string(std::istreambuf_iterator<char>(lock), {}) == number) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const ProgramRun second = run("--headless --seconds 1 --save-as s");
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  EXPECT_EQ(second.exit_code, 3) << second.output;
  EXPECT_NE(second.output.find("another Formicarium (process " + std::to_string(first) + ") is using the data folder"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(run("--headless --seconds 1.5 --load s --save-as s").exit_code, 0) << "a killed game leaves no lock";
}

TEST(TerminalText, ShowsWhatCouldSteerTheTerminalAsEscapes) {
  EXPECT_EQ(terminal_text("plain 蚂蚁 café"), "plain 蚂蚁 café");
  EXPECT_EQ(terminal_text("\x1b[31mred\r\nnext\t\x7f"), "\\x1b[31mred\\r\\nnext\\t\\x7f");
  EXPECT_EQ(terminal_text("c1\xc2\x85 \u202eexe.txt a\u200bb"), "c1\\u{0085} \\u{202E}exe.txt a\\u{200B}b");
  EXPECT_EQ(terminal_text("broken\xff\xc0"), "broken\\xff\\xc0");
}

TEST(TerminalText, ARefusedNameReachesTheTerminalEscaped) {
  testing::TempFolder data;
  const ProgramRun result = testing::run_program("--headless --seconds 1 --data-dir " + quoted(data.path()) +
                                                 " --save-as \"$(printf 'a\\033[2Jb\\rc')\"");
  EXPECT_EQ(result.exit_code, 2) << result.output;
  EXPECT_NE(result.output.find("'a\\x1b[2Jb\\rc' cannot name a save"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace fm
