#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/json_record.h"
#include "platform/core/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/preferences.h"
#include "support/test_world.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, WritesAtomicallyReadsLinesListsAndDeletes) {
  testing::TempFolder folder;
  DataFolder data(folder.path());
  ASSERT_TRUE(data.write_text("Ants_savegame.dat", "player;1;2;3\nqueen;4;5;6\n"));
  ASSERT_TRUE(data.write_text("Ants_savegame.dat", "player;7;8;9\nqueen;4;5;6"));
  ASSERT_TRUE(data.write_text("Beetles_savegame.dat", ""));
  ASSERT_TRUE(data.write_text("notes.txt", "x"));

  EXPECT_EQ(*data.read_lines("Ants_savegame.dat"), (std::vector<std::string>{"player;7;8;9", "queen;4;5;6"}));
  EXPECT_EQ(data.list("*savegame.dat"), (std::vector<std::string>{"Ants_savegame.dat", "Beetles_savegame.dat"}));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 3u) << "no temporary file is left behind";

  EXPECT_TRUE(data.remove("Ants_savegame.dat"));
  EXPECT_FALSE(data.exists("Ants_savegame.dat"));
  EXPECT_FALSE(data.read_lines("Ants_savegame.dat").has_value());
  EXPECT_FALSE(data.remove("Ants_savegame.dat"));
}

TEST(DataFolder, RefusesNamesThatLeaveTheFolder) {
  testing::TempFolder folder;
  DataFolder data(folder.path() / "inner");
  fs::create_directories(folder.path() / "inner");
  for (const char* name : {"../escape_savegame.dat", "a/b", "..", ".", "", "tab\tname", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(data.write_text(name, "x"));
    EXPECT_FALSE(data.read_text(name).has_value());
    EXPECT_FALSE(data.remove(name));
  }
  EXPECT_FALSE(fs::exists(folder.path() / "escape_savegame.dat"));
  EXPECT_TRUE(data.write_text("蚂蚁 colony_savegame.dat", "ok")) << "any other name the player types is fine";
}

using testing::file_text;

TEST(DataFolder, AFailedWriteIsAnErrorAndLeavesTheTargetAndNoTemporary) {
  testing::TempFolder folder;
  std::string error;
  const fs::path missing_folder = folder.path() / "gone" / "shot.png";
  EXPECT_FALSE(DataFolder::write_atomically(missing_folder, "png", error));
  EXPECT_NE(error.find("cannot write " + missing_folder.string()), std::string::npos) << error;

  error.clear();
  EXPECT_FALSE(DataFolder::write_atomically("/proc/version", "png", error)) << "a path that takes no file";
  EXPECT_NE(error.find("/proc/version"), std::string::npos) << error;

  const fs::path a_folder = folder.path() / "folder";
  fs::create_directories(a_folder);
  error.clear();
  EXPECT_FALSE(DataFolder::write_atomically(a_folder, "png", error));
  EXPECT_TRUE(fs::is_directory(a_folder));
  EXPECT_FALSE(fs::exists(a_folder.string() + ".tmp"));

  ASSERT_TRUE(DataFolder::write_atomically(folder.path() / "shot.png", "png", error)) << error;
  EXPECT_EQ(file_text(folder.path() / "shot.png"), "png");
}

TEST(Log, KeepsThePreviousRunsLogAndNeverWritesThroughALink) {
  testing::TempFolder folder;
  const fs::path log_file = folder.path() / "formicarium.log";
  Log& log = Log::instance();
  log.set_file(log_file);
  log_info("the first run");
  log.set_file(log_file);
  log_info("the second run");
  log.close_file();
  EXPECT_NE(file_text(log_file.string() + ".1").find("the first run"), std::string::npos);
  EXPECT_EQ(file_text(log_file).find("the first run"), std::string::npos);
  EXPECT_NE(file_text(log_file).find("the second run"), std::string::npos);

  const fs::path precious = folder.path() / "precious.txt";
  std::ofstream(precious) << "keep me";
  fs::remove(log_file);
  fs::create_symlink(precious, log_file);
  log.set_file(log_file);
  log_info("the third run");
  log.close_file();
  EXPECT_EQ(file_text(precious), "keep me") << "the link's target is untouched";
  EXPECT_FALSE(fs::is_symlink(log_file));
  EXPECT_NE(file_text(log_file).find("the third run"), std::string::npos);
}

TEST(Preferences, AFileThatCannotBeReadIsReportedAndKeptAsideLikeACorruptOne) {
  testing::TempFolder folder;
  DataFolder data(folder.path());
  fs::create_directories(folder.path() / "preferences.json" / "inside");
  Log::instance().clear_recent();
  Preferences prefs(data);
  EXPECT_EQ(prefs.get_int("quality", 5), 5);
  EXPECT_TRUE(Log::instance().saw(LogLevel::warning, "preferences.json cannot be read (it is a folder, not a file)"));
  EXPECT_TRUE(fs::is_directory(folder.path() / "preferences.json.corrupt" / "inside")) << "kept, with its contents";
  EXPECT_TRUE(prefs.commit());
}

TEST(Preferences, KeepsValuesWithDefaultsAcrossCommits) {
  testing::TempFolder folder;
  DataFolder data(folder.path());
  {
    Preferences prefs(data);
    EXPECT_EQ(prefs.get_int("quality", 3), 3);
    prefs.set_int("quality", 1);
    prefs.set_float("viewdist", 250.5f);
    prefs.set_string("playerData", "{\"x\":1}");
    ASSERT_TRUE(prefs.commit());
  }
  Preferences again(data);
  EXPECT_EQ(again.get_int("quality"), 1);
  EXPECT_EQ(again.get_float("viewdist"), 250.5f);
  EXPECT_EQ(again.get_string("playerData"), "{\"x\":1}");
  EXPECT_EQ(again.get_string("quality", "none"), "none") << "a value of another kind reads as the default";
  again.delete_key("quality");
  EXPECT_FALSE(again.has_key("quality"));
}

TEST(Preferences, ACorruptFileIsKeptAsideAndDefaultsUsed) {
  testing::TempFolder folder;
  DataFolder data(folder.path());
  ASSERT_TRUE(data.write_text("preferences.json", "{\"quality\": 2,"));
  Log::instance().clear_recent();
  Preferences prefs(data);
  EXPECT_EQ(prefs.get_int("quality", 5), 5);
  EXPECT_TRUE(Log::instance().saw(LogLevel::warning, "corrupt"));
  const std::vector<std::string> kept = data.list("preferences.json.corrupt*");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(*data.read_text(kept[0]), "{\"quality\": 2,");
  prefs.set_int("quality", 1);
  ASSERT_TRUE(prefs.commit());
  EXPECT_EQ(*data.read_text(kept[0]), "{\"quality\": 2,") << "committing never overwrites the kept copy";
}

struct Saved {
  std::string name;
  int size = 0;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Saved, name, size)
};

TEST(JsonRecord, PlainRecordsGoToJsonAndBack) {
  const Saved saved{"Colony", 3};
  const std::string text = to_json_text(saved);
  const auto back = from_json_text<Saved>(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->name, "Colony");
  EXPECT_EQ(back->size, 3);
  EXPECT_FALSE(from_json_text<Saved>("{not json").has_value());
}

}  // namespace
}  // namespace fm
