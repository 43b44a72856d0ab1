#include "platform/storage/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/save_slots.h"
#include "gameflow/slot_name.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/test_world.h"
#include "support/world_snapshot.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

using testing::file_text;

void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every file under `root` by its path inside it, with its content.
std::map<std::string, std::string> files_under(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = file_text(entry.path());
  }
  return files;
}

// The player's XDG folders inside a temporary home, for one test.
class PlayersHome : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : variables) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    ::setenv("HOME", (home_.path() / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config_home().c_str(), 1);
    ::setenv("XDG_DATA_HOME", data_home().c_str(), 1);
    ::setenv("XDG_STATE_HOME", state_home().c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  fs::path config_home() const { return home_.path() / "config"; }
  fs::path data_home() const { return home_.path() / "share"; }
  fs::path state_home() const { return home_.path() / "state"; }
  fs::path old_folder() const { return data_home() / "Formicarium" / "Formicarium"; }
  fs::path config() const { return config_home() / "formicarium"; }
  fs::path saves() const { return data_home() / "formicarium"; }
  fs::path state() const { return state_home() / "formicarium"; }

  // The engine a player's start makes: no folder given.
  static EngineSettings players_start() {
    EngineSettings settings = testing::game_content_settings({}, 0.02f, 3);
    settings.log_to_file = true;
    return settings;
  }

  // A world saved by the game in the old folder, with the preferences and
  // the log beside it; the world as it was saved.
  testing::WorldSnapshot lay_out_old_folder() {
    EngineSettings settings = testing::game_content_settings(old_folder(), 0.02f, 3);
    Engine engine(settings);
    start_game_scene(engine, false);
    engine.run_for(2.0);
    const testing::WorldSnapshot world = testing::capture_world(engine.scene());
    EXPECT_TRUE(engine.scene().find_component<Data_Manager>()->save_game());
    engine.preferences().set_string("language", "en");
    engine.preferences().set_int("quality", 2);
    EXPECT_TRUE(engine.preferences().commit());
    write_file(old_folder() / "formicarium.log", "the last run's log\n");
    return world;
  }

  static void start_game_scene(Engine& engine, bool load) {
    Object& record = engine.scene().create("Game_Info");
    record.set_survives_scene_change(true);
    Game_Info& info = record.add_component<Game_Info>();
    info.new_game = !load;
    info.save_path = SaveSlots(engine.data()).path_of(slot_file_name(slot));
    engine.load_scene_now(2);
    for (int i = 0; i < 200 && !engine.scene().find_component<Data_Manager>()->is_world_ready(); ++i) engine.frame();
  }

  static constexpr const char* slot = "old";
  static constexpr const char* variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};
  testing::TempFolder home_;
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(PlayersHome, TheOldFolderMovesOnceAndNothingIsLost) {
  const testing::WorldSnapshot saved = lay_out_old_folder();
  const auto before = files_under(old_folder());
  ASSERT_TRUE(before.contains("old_savegame.dat"));
  {
    Engine engine(players_start());
    EXPECT_FALSE(fs::exists(old_folder())) << "the old folder goes once it is empty";
    EXPECT_FALSE(fs::exists(old_folder().parent_path()));
    EXPECT_EQ(file_text(config() / "preferences.json"), before.at("preferences.json"));
    EXPECT_EQ(file_text(saves() / "old_savegame.dat"), before.at("old_savegame.dat"));
    EXPECT_EQ(file_text(state() / "formicarium.log.1"), before.at("formicarium.log"))
        << "the old log is this start's previous run";
    EXPECT_EQ(engine.preferences().get_string("language"), "en");

    start_game_scene(engine, true);
    engine.run_for(0.2);
    const auto differences = testing::world_differences(saved, testing::capture_world(engine.scene()));
    EXPECT_EQ(differences, std::vector<std::string>{}) << testing::joined(differences);
  }
  const auto config_files = files_under(config());
  const auto save_files = files_under(saves());
  Log::instance().clear_recent();
  { Engine again(players_start()); }
  EXPECT_FALSE(Log::instance().saw(LogLevel::info, "moved "));
  EXPECT_FALSE(fs::exists(old_folder())) << "a second start makes no old folder";
  EXPECT_EQ(files_under(config()), config_files);
  EXPECT_EQ(files_under(saves()), save_files);
}

// A file that cannot go to its new place stays in the old folder, whole,
// with the reason in the log; the others move.
struct BlockedMove {
  const char* what;
  const char* blocked_file;  // in the old folder
  const char* in_the_way;    // in the home, where a new folder or file would go
};

void PrintTo(const BlockedMove& c, std::ostream* out) { *out << c.what; }

class BlockedMoves : public PlayersHome, public ::testing::WithParamInterface<BlockedMove> {};

TEST_P(BlockedMoves, LeaveTheOldFileInPlaceAndSaySo) {
  const BlockedMove& c = GetParam();
  lay_out_old_folder();
  write_file(home_.path() / c.in_the_way, R"({"quality": 1})");
  const auto before = files_under(old_folder());
  Log::instance().clear_recent();
  { Engine engine(players_start()); }
  EXPECT_TRUE(Log::instance().saw(LogLevel::warning, (old_folder() / c.blocked_file).string() + " stays"));
  EXPECT_EQ(file_text(old_folder() / c.blocked_file), before.at(c.blocked_file));
  EXPECT_EQ(file_text(home_.path() / c.in_the_way), R"({"quality": 1})") << "nothing is overwritten";
  EXPECT_EQ(file_text(saves() / "old_savegame.dat"), before.at("old_savegame.dat")) << "the others move";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BlockedMoves,
    ::testing::Values(BlockedMove{"a newer preferences file", "preferences.json",
                                  "config/formicarium/preferences.json"},
                      BlockedMove{"a file where the log's folder goes", "formicarium.log", "state/formicarium"}),
    [](const ::testing::TestParamInfo<BlockedMove>& c) { return c.index == 0 ? "NameTaken" : "NoFolder"; });

TEST_F(PlayersHome, FoldersNamedByRelativePathsAreIgnored) {
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
  ::unsetenv("XDG_STATE_HOME");
  const auto folders = UserFolders::of_player();
  ASSERT_TRUE(folders);
  EXPECT_EQ(folders->config, home_.path() / "home/.config/formicarium");
  EXPECT_EQ(folders->data, saves());
  EXPECT_EQ(folders->state, home_.path() / "home/.local/state/formicarium");
}

}  // namespace
}  // namespace fm
