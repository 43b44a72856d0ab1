#include <fstream>

#include <gtest/gtest.h>

#include "platform/data_folder.h"
#include "platform/json_record.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "support/test_world.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, WritesAtomicallyReadsLinesListsAndDeletes) {
  testing::TempFolder folder;
  DataFolder data(folder.path());
  ASSERT_TRUE(data.write_text("Ants_savegame.dat", "player;1;2;3\nqueen;4;5;6\n"));
  // Writing the same name again replaces the text and does not append. This one lacks a final
  // newline, and its last line must still be read.
  ASSERT_TRUE(data.write_text("Ants_savegame.dat", "player;7;8;9\nqueen;4;5;6"));
  ASSERT_TRUE(data.write_text("Beetles_savegame.dat", ""));
  ASSERT_TRUE(data.write_text("notes.txt", "x"));

  EXPECT_EQ(*data.read_lines("Ants_savegame.dat"), (std::vector<std::string>{"player;7;8;9", "queen;4;5;6"}));
  EXPECT_EQ(data.list("*savegame.dat"), (std::vector<std::string>{"Ants_savegame.dat", "Beetles_savegame.dat"}));
  size_t files = 0;
  // Counts what is really in the folder, since list shows just the names that match its pattern.
  // Four writes under three names must leave three files.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 3u) << "no temporary file is left behind";

  EXPECT_TRUE(data.remove("Ants_savegame.dat"));
  EXPECT_FALSE(data.exists("Ants_savegame.dat"));
  EXPECT_FALSE(data.read_lines("Ants_savegame.dat").has_value());
  // Removing reports whether a file was there, so a second removal gives false.
  EXPECT_FALSE(data.remove("Ants_savegame.dat"));
}

TEST(DataFolder, RefusesNamesThatLeaveTheFolder) {
  testing::TempFolder folder;
  // The data folder lies one level down, so "../escape_savegame.dat" would land in the temporary
  // folder, where the check below can find it.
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

TEST(Preferences, KeepsValuesWithDefaultsAcrossCommits) {
  testing::TempFolder folder;
  DataFolder data(folder.path());
  {
    // Lives in its own block, so it is gone before the second one reads. The values can pass
    // between them only through the file.
    Preferences prefs(data);
    EXPECT_EQ(prefs.get_int("quality", 3), 3);
    prefs.set_int("quality", 1);
    prefs.set_float("viewdist", 250.5f);
    prefs.set_string("playerData", "{\"x\":1}");
    ASSERT_TRUE(prefs.commit());
  }
  Preferences again(data);
  EXPECT_EQ(again.get_int("quality"), 1);
  // 250.5 has an exact binary form, so comparing for equality is sound after the trip through
  // text.
  EXPECT_EQ(again.get_float("viewdist"), 250.5f);
  EXPECT_EQ(again.get_string("playerData"), "{\"x\":1}");
  EXPECT_EQ(again.get_string("quality", "none"), "none") << "a value of another kind reads as the default";
  again.delete_key("quality");
  EXPECT_FALSE(again.has_key("quality"));
}

TEST(Preferences, ACorruptFileIsKeptAsideAndDefaultsUsed) {
  testing::TempFolder folder;
  DataFolder data(folder.path());
  // The object is cut off after a comma, as a half-written file would be.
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

// The macro writes and reads just the fields listed in it, so a new field must be added there too.
// Reading throws if a listed key is absent.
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
