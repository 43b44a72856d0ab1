#include "platform/storage/file_reading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/test_world.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

TEST(FileReading, OnlyARegularFileWithinItsLimitIsRead) {
  testing::TempFolder folder;
  const fs::path dir = folder.path();
  std::ofstream(dir / "small") << "2;0\np;1;2;3;1\n";
  fs::create_symlink("/dev/zero", dir / "zeros");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  // Sparse: large on paper, nothing on the disk.
  { std::ofstream(dir / "huge"); }
  fs::resize_file(dir / "huge", std::uintmax_t{3} << 30);
  std::ofstream(dir / "just_over") << std::string(1025, 'x');

  const struct {
    const char* name;
    const char* problem;  // empty: read
  } cases[] = {{"small", ""},
               {"zeros", "it is a device, not a file"},
               {"pipe", "it is a pipe, not a file"},
               {"folder", "it is a folder, not a file"},
               {"huge", "it is larger than the 1 MB such a file may be"},
               {"just_over", "it is larger than the 1 MB such a file may be"},
               {"missing", "there is no such file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uintmax_t limit = std::string(c.name) == "just_over" ? 1024 : std::uintmax_t{1} << 20;
    const FileText read = read_file_text(dir / c.name, limit);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_EQ(read.text.has_value(), std::string(c.problem).empty());
    EXPECT_EQ(read.missing, std::string(c.name) == "missing");
  }
  EXPECT_EQ(read_file_text(dir / "small", 1 << 20).text, "2;0\np;1;2;3;1\n");
  EXPECT_EQ(read_file_text(dir / "just_over", 1025).text->size(), 1025u) << "the limit itself is allowed";
}

}  // namespace
}  // namespace fm
