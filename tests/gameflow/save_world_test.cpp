#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <locale>

#include "brood/larva_brain.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/loader.h"
#include "gameflow/save_slots.h"
#include "gameflow/slot_name.h"
#include "gameflow/ui_controller.h"
#include "nest/nest_info.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game scene on the game's own content, started as the menu starts
// it: a new colony, or the world of a slot.
class SavedGame {
 public:
  // The record is filled in before scene 2 loads and survives the change, which is how the choice
  // between a new colony and a slot reaches the game scene. An empty load_slot means a new game,
  // which then saves to the slot "ref".
  SavedGame(const std::filesystem::path& data, const std::string& load_slot = {})
      : engine_(testing::game_content_settings(data, 0.02f)) {
    Object& record = engine_.scene().create("Game_Info");
    record.set_survives_scene_change(true);
    Game_Info& info = record.add_component<Game_Info>();
    info.new_game = load_slot.empty();
    info.save_path = SaveSlots(engine_.data()).path_of(slot_file_name(load_slot.empty() ? "ref" : load_slot));
    engine_.load_scene_now(2);
    // Run until the world stands, then let the new objects meet their
    // neighbours without a step of physics moving them.
    // A save that cannot be read sends the game back to the menu instead.
    for (int i = 0; i < 200 && scene().find_component<Data_Manager>() && !saver().is_world_ready(); ++i) {
      // saver() is reached only after the scene is known to hold a Data_Manager, since it
      // dereferences the result. The 200 frames bound the wait when the world never becomes ready.
      engine_.frame();
    }
    engine_.scene().run_creation_hooks();
  }
  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  // Like the two accessors below, this needs its component in the scene. After a refused save the
  // menu is open instead, so such a test should ask only for the engine, the scene or the slot
  // text.
  Data_Manager& saver() { return *scene().find_component<Data_Manager>(); }
  AntColony& colony() { return *scene().find_component<AntColony>(); }
  Loader& loader() { return *scene().find_component<Loader>(); }
  std::string slot_text(const std::string& name) {
    return engine_.data().read_text(slot_file_name(name)).value_or("<none>");
  }

 private:
  Engine engine_;
};

// Adds one object of every kind a save holds to a new size-0 colony.
void add_every_kind(SavedGame& game) {
  Loader& loader = game.loader();
  AntColony& colony = game.colony();
  const glm::vec3 nest = colony.nest->position();
  loader.generate_larvas(1, nest + glm::vec3(1, 0, 0), 1.2f, 0.4f);
  loader.generate_eggs(1, nest + glm::vec3(0, 0, 1));
  loader.generate_apple(1, nest + glm::vec3(2, 0, 0));
  loader.generate_protein(1, nest + glm::vec3(2, 0, 1));
  loader.generate_berry(1, nest + glm::vec3(2, 0, 2));
  Object* young_queen = loader.generate_ants(1, 1, loader.pregab_queen.get(), nest, false, false);
  remove_first(colony.nest_ant, young_queen->get_component<Ant_Brain>());
  colony.queen_ant.emplace_back(young_queen->get_component<Ant_Brain>());
  Object* male = loader.generate_ants(1, 0, loader.prefab_male.get(), nest, false, false);
  remove_first(colony.fouragier_ant, male->get_component<Ant_Brain>());
  colony.male_ant.emplace_back(male->get_component<Ant_Brain>());
  ASSERT_TRUE(loader.generate_nest("Closed cave", false, {440.0f, 118.0f, -40.0f}));
  ASSERT_TRUE(loader.generate_nest("Closed cave", true, {430.0f, 118.0f, -50.0f}));
  colony.queen_fed = true;  // the world option the header keeps
  game.scene().run_creation_hooks();
}

// Switches the C locale and the global C++ locale together for one scope, because either can
// decide how a number is written.
class SetLocale {
 public:
  // The old name is copied into a string at once, since a later setlocale call may overwrite the
  // buffer it points to.
  explicit SetLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
    // Skipped when the name is unknown, because std::locale would throw for it; the test checks
    // ok() instead.
    if (ok_) std::locale::global(std::locale(name));
  }
  ~SetLocale() {
    std::setlocale(LC_ALL, previous_.c_str());
    std::locale::global(std::locale::classic());
  }
  bool ok() const { return ok_; }

 private:
  std::string previous_;
  bool ok_ = false;
};

TEST(SavedWorlds, SaveLoadSaveGivesTheSameBytesInEveryLocale) {
  testing::TempFolder data;
  std::string reference;
  {
    SavedGame game(data.path());
    game.loader().apply_world_size(0);
    add_every_kind(game);
    ASSERT_TRUE(game.saver().save_game()) << game.saver().last_problem();
    reference = game.slot_text("ref");
  }
  for (const char* tag :
       {"\np;", "\nq;", "\na;", "\naq;", "\nam;", "\nl;", "\nfa;", "\nfp;", "\nfb;", "\ne;", "\nn;"}) {
    EXPECT_NE(reference.find(tag), std::string::npos) << "no line for " << tag;
  }
  EXPECT_EQ(reference.find("\nn;0;0;0;Entrance tunnel"), std::string::npos) << "the scene's own caves are never copied";
  EXPECT_NE(reference.find("\nns;0;0;0;Entrance tunnel;True"), std::string::npos) << "they are set as they stand";
  for (const char* locale : {"C", "de_DE.UTF-8", "zh_CN.UTF-8"}) {
    SetLocale set(locale);
    ASSERT_TRUE(set.ok()) << locale << " is not installed (tools/install-deps.sh makes it)";
    SavedGame game(data.path(), "ref");
    ASSERT_TRUE(game.saver().is_world_ready()) << game.saver().last_problem();
    EXPECT_EQ(game.colony().queen_ant.size(), 1u);
    EXPECT_EQ(game.colony().male_ant.size(), 1u);
    EXPECT_TRUE(game.colony().queen_fed);
    ASSERT_EQ(game.colony().larva.size(), 1u);
    const Larva_Brain* larva = game.colony().larva[0]->get_component<Larva_Brain>();
    EXPECT_FLOAT_EQ(larva->growth, 0.4f);
    EXPECT_FLOAT_EQ(larva->food, 1.2f);
    EXPECT_EQ(game.colony().food.size(), 3u) << "restored food can be fetched again";
    EXPECT_EQ(game.scene().find_component<Nest_Info>()->chmaber_list.size(), 6u);
    ASSERT_TRUE(game.saver().save_game()) << game.saver().last_problem();
    EXPECT_EQ(game.slot_text("ref"), reference) << "under " << locale;
    EXPECT_EQ(game.engine().data().read_text(slot_backup_name(slot_file_name("ref"))).value_or(""), reference)
        << "the previous save is kept as the backup";
  }
}

TEST(SavedWorlds, TwoSlotsRestoreTwoWorldsAndADamagedOneIsNeverOverwritten) {
  testing::TempFolder data;
  const DataFolder folder(data.path());
  ASSERT_TRUE(folder.write_text("one_savegame.dat", "2;0\np;1;2;3;1\ne;470;121;-11\n"));
  ASSERT_TRUE(folder.write_text("two_savegame.dat", "2;1\np;1;2;3;1\ne;470;121;-11\ne;471;121;-11\n"));
  ASSERT_TRUE(folder.write_text("bad_savegame.dat", "2;0\np;1;2;3;1\ne;470;x;-11\n"));
  {
    SavedGame one(data.path(), "one");
    EXPECT_EQ(one.scene().find_all_with_tag("egg").size(), 1u);
    EXPECT_EQ(one.saver().is_sandbox_mode, 0);
    EXPECT_FALSE(one.colony().queen_fed) << "a save without the option";
  }
  {
    SavedGame two(data.path(), "two");
    EXPECT_EQ(two.scene().find_all_with_tag("egg").size(), 2u);
    EXPECT_EQ(two.saver().is_sandbox_mode, 1);
    EXPECT_TRUE(two.colony().fouragier_ant.empty()) << "a saved game builds no new colony";
  }
  SavedGame bad(data.path(), "bad");
  EXPECT_EQ(bad.engine().scene_index(), 1) << "the menu opens again";
  // The menu shows why, with the line.
  const UI_Controller* menu = bad.scene().find_component<UI_Controller>();
  ASSERT_TRUE(menu && menu->problem_panel && menu->txt_problem);
  EXPECT_TRUE(menu->problem_panel->is_active_self());
  EXPECT_NE(menu->txt_problem->text.find("line 3"), std::string::npos) << menu->txt_problem->text;
  EXPECT_TRUE(bad.scene().find("Game_Info")->get_component<Game_Info>()->notice.empty()) << "told once";
  EXPECT_TRUE(bad.scene().find_all_with_tag("egg").empty()) << "nothing of a damaged save is built";
  EXPECT_EQ(folder.read_text("bad_savegame.dat"), "2;0\np;1;2;3;1\ne;470;x;-11\n");
}

// A save of today's form: a player, `more` lines, the check line.
std::string checked_save(const std::vector<SavedObject>& more) {
  SavedWorld world;
  SavedObject player;
  player.tag = "p";
  player.position = {481.0f, 113.0f, 36.0f};
  world.objects.push_back(player);
  world.objects.insert(world.objects.end(), more.begin(), more.end());
  return join_lines(write_save_lines(world));
}

SavedObject cave_line(const std::string& name) {
  SavedObject cave;
  cave.tag = "n";
  cave.position = {470.0f, 121.0f, -40.0f};
  cave.cave = name;
  cave.active = true;
  cave.docks = 0;
  return cave;
}

// Only caves may be copied from a save: a line naming any other object of
// the scene, or a template that is no cave, refuses the save whole.
TEST(SavedWorlds, ACaveLineNamingAnythingButACaveRefusesTheSave) {
  testing::TempFolder data;
  const DataFolder folder(data.path());
  struct Case {
    const char* tag;
    const char* name;
  };
  const Case cases[] = {{"n", "Loader"},  {"n", "Saver"},   {"n", "player"},  {"n", "Colony"},
                        {"n", "Canvas"},  {"n", "Apple 1"}, {"n", "apple"},   {"n", "no_such_cave"},
                        {"ns", "Loader"}, {"nd", "Saver"},  {"nd", "Colony"}, {"ns", "Apple 1"}};
  for (const auto& [tag, name] : cases) {
    SavedObject line = cave_line(name);
    line.tag = tag;
    const std::string text = checked_save({line});
    ASSERT_TRUE(folder.write_text("hostile_savegame.dat", text));
    SavedGame game(data.path(), "hostile");
    EXPECT_EQ(game.engine().scene_index(), 1) << name << ": the menu opens again";
    const UI_Controller* menu = game.scene().find_component<UI_Controller>();
    ASSERT_TRUE(menu && menu->txt_problem);
    EXPECT_NE(menu->txt_problem->text.find("line 3"), std::string::npos) << name << ": " << menu->txt_problem->text;
    EXPECT_EQ(folder.read_text("hostile_savegame.dat"), text) << name << ": the slot is left as it is";
  }
}

// What a restore makes belongs to the colony at once: a save in that very
// frame (a quick --save-as) loses no larva.
TEST(SavedWorlds, ASaveInTheFrameOfTheRestoreKeepsTheLarvae) {
  testing::TempFolder data;
  SavedObject larva;
  larva.tag = "l";
  larva.position = {466.0f, 121.5f, -12.0f};
  larva.growth = 0.4f;
  SavedObject second = larva;
  second.position.x += 2.0f;
  ASSERT_TRUE(DataFolder(data.path()).write_text("brood_savegame.dat", checked_save({larva, second})));
  Engine engine(testing::game_content_settings(data.path(), 0.02f));
  Object& record = engine.scene().create("Game_Info");
  record.set_survives_scene_change(true);
  Game_Info& info = record.add_component<Game_Info>();
  info.new_game = false;
  info.save_path = SaveSlots(engine.data()).path_of("brood_savegame.dat");
  engine.load_scene_now(2);
  Data_Manager* saver = engine.scene().find_component<Data_Manager>();
  for (int i = 0; i < 200 && !saver->is_world_ready(); ++i) engine.frame();
  ASSERT_TRUE(saver->save_to_slot("again_savegame.dat")) << saver->last_problem();
  const SaveReading again = SaveSlots(engine.data()).read("again_savegame.dat");
  ASSERT_TRUE(again.world) << again.problem.describe();
  EXPECT_EQ(std::count_if(again.world->objects.begin(), again.world->objects.end(),
                          [](const SavedObject& o) { return o.tag == "l"; }),
            2);
}

}  // namespace
}  // namespace fm
