#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/storage/data_folder.h"
#include "platform/storage/folder_lock.h"
#include "platform/storage/preferences.h"
#include "platform/storage/temporary_file.h"
#include "support/test_world.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

using testing::file_text;

size_t entries_in(const fs::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

// A child process that runs `work`, tells the parent through a pipe that it
// is done, and lives until the parent lets it go (or is killed).
class Child {
 public:
  template <class Work>
  explicit Child(Work work) {
    int ready[2], hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(hold[1]);
      work();
      char byte = 1;
      [[maybe_unused]] const ssize_t told = ::write(ready[1], &byte, 1);
      [[maybe_unused]] const ssize_t waited = ::read(hold[0], &byte, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char byte = 0;
    [[maybe_unused]] const ssize_t told = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    hold_ = hold[1];
  }
  ~Child() { end(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  pid_t pid() const { return pid_; }
  void end() {
    if (pid_ <= 0) return;
    ::close(hold_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  void kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    end();
  }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
};

TEST(FolderLock, ASecondGameOnTheFolderIsRefusedUntilTheFirstEndsEvenByAKill) {
  testing::TempFolder folder;
  Child first([&] { static FolderLock held(folder.path()); });
  try {
    FolderLock second(folder.path());
    ADD_FAILURE() << "a second lock was given";
  } catch (const DataFolderInUse& refused) {
    const std::string message = refused.what();
    EXPECT_NE(message.find("process " + std::to_string(first.pid())), std::string::npos) << message;
    EXPECT_NE(message.find(folder.path().string()), std::string::npos) << message;
  }
  first.kill();
  FolderLock after(folder.path());
  EXPECT_TRUE(after.held()) << "a killed game leaves no lock behind";
}

TEST(FolderLock, TwoEnginesOnOneFolderAreOneTooMany) {
  testing::TempFolder folder;
  EngineSettings settings;
  settings.content_dir = testing::fixture_content();
  settings.data_dir = folder.path();
  settings.log_to_file = false;
  Engine first(settings);
  EXPECT_THROW(Engine second(settings), DataFolderInUse);
}

TEST(TemporaryFiles, OnlyThoseOfEndedWritersAreCleared) {
  testing::TempFolder folder;
  Child killed([&] {
    std::string ignored;
    create_temporary_file(folder.path(), ignored);
  });
  killed.kill();
  std::string error;
  Child writing([&] { create_temporary_file(folder.path(), error); });
  const auto own = create_temporary_file(folder.path(), error);
  ASSERT_TRUE(own) << error;
  ::close(own->descriptor);
  std::ofstream(folder.path() / "notes.tmp") << "not ours";
  ASSERT_EQ(entries_in(folder.path()), 4u);

  EXPECT_EQ(clear_stale_temporary_files(folder.path()), 1u) << "only the killed writer's";
  EXPECT_TRUE(fs::exists(own->path));
  EXPECT_TRUE(fs::exists(folder.path() / "notes.tmp"));
  writing.end();
  EXPECT_EQ(clear_stale_temporary_files(folder.path()), 1u) << "the writer has ended since";
}

// Two writers of the same file at once, as two games on one folder would
// be: every write says what became of it, and the file is always one
// whole version.
TEST(AtomicWrites, TwoWritersOfOneFileNeverSpliceOrLoseAWrite) {
  testing::TempFolder folder;
  const fs::path target = folder.path() / "w_savegame.dat";
  const std::string versions[] = {std::string(200000, 'a'), std::string(300000, 'b')};
  ASSERT_TRUE(DataFolder(folder.path()).write_text("w_savegame.dat", versions[0]));
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0}, writes{0};
  const auto writer = [&](const std::string& text) {
    std::string error;
    while (!stop) {
      if (!DataFolder::write_atomically(target, text, error)) ++failures;
      ++writes;
    }
  };
  std::thread a(writer, versions[0]), b(writer, versions[1]);
  int torn = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string seen = file_text(target);
    torn += seen != versions[0] && seen != versions[1];
  }
  stop = true;
  a.join();
  b.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(failures, 0) << "of " << writes << " writes";
  EXPECT_EQ(entries_in(folder.path()), 1u) << "no temporary file is left";
}

// A link planted where older versions put their temporary file, for each
// kind of file the game writes: the link's target is never written.
TEST(AtomicWrites, APlantedLinkIsNeverFollowed) {
  testing::TempFolder folder;
  const fs::path victim = folder.path() / "victim";
  const DataFolder data(folder.path() / "data");
  fs::create_directories(data.root());
  const struct {
    const char* kind;
    fs::path target;
  } cases[] = {{"preferences", data.path_of("preferences.json")},
               {"save slot", data.path_of("w_savegame.dat")},
               {"report", folder.path() / "report.json"},
               {"screenshot", folder.path() / "shot.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, c.target.string() + ".tmp");
    std::string error;
    if (std::string(c.kind) == "preferences") {
      Preferences prefs(data);
      prefs.set_int("quality", 1);
      EXPECT_TRUE(prefs.commit());
    } else {
      EXPECT_TRUE(DataFolder::write_atomically(c.target, "new", error)) << error;
    }
    EXPECT_EQ(file_text(victim), "keep me");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.target)));
  }
}

TEST(AtomicWrites, AMissingFolderIsNotMade) {
  testing::TempFolder folder;
  std::string error;
  EXPECT_FALSE(DataFolder::write_atomically(folder.path() / "no" / "r.json", "{}", error));
  EXPECT_FALSE(fs::exists(folder.path() / "no"));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace fm
