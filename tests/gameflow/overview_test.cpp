#include <gtest/gtest.h>

#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "gameflow/ant_selector.h"
#include "gameflow/colony_manager.h"
#include "gameflow/creator_panel.h"
#include "gameflow/loader.h"
#include "gameflow/panel_activator.h"
#include "nest/nest_camer_mover.h"
#include "platform/camera/camera.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/game_scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

// A size-0 colony (8 foragers, 4 nest workers) of the game's own scene,
// once its generator has made it.
struct ColonyGame : testing::GameScene {
  explicit ColonyGame(int mode = 0) : GameScene(testing::MenuChoice{.mode = mode}) { engine().run_for(1.4); }
};

Ref<Text> text_on(Scene& scene, const char* name) { return scene.create(name).add_component<Text>(); }

TEST(ColonyOverview, ShowsTheCountsAndMovesWorkersWhenClosed) {
  ColonyGame game;
  Scene& scene = game.scene();
  // The toggle before its panel, as in the game: the panel is closed
  // before its overview was ever created.
  Panel_activator& toggle = scene.create("Toggle").add_component<Panel_activator>();
  Object& panel = scene.create("Overview");
  Colony_Manager& overview = panel.add_component<Colony_Manager>();
  overview.txt_numberofants = text_on(scene, "ants");
  overview.txt_numberofsoldier = text_on(scene, "foragers");
  overview.txt_numberofworkers = text_on(scene, "workers");
  overview.txt_numberofqueens = text_on(scene, "queens");
  Slider& slider = scene.create("Ratio").add_component<Slider>();
  slider.whole_numbers = true;
  overview.ant_ratio = &slider;
  toggle.panel = panel;
  game.engine().frame();
  EXPECT_FALSE(panel.is_active_self()) << "the overview starts closed";
  toggle.click();
  // The total is 8 foragers plus 4 nest workers; the queen is counted apart.
  EXPECT_EQ(overview.txt_numberofants->text, "12 蚂蚁");
  EXPECT_EQ(overview.txt_numberofsoldier->text, "8 侦察蚁");
  EXPECT_EQ(overview.txt_numberofworkers->text, "4 巢 蚁");
  EXPECT_EQ(overview.txt_numberofqueens->text, "1 女王");
  // The slider runs up to all 12 workers and its value is the number in the nest.
  EXPECT_EQ(slider.max_value, 12.0f);
  EXPECT_EQ(slider.value, 4.0f);
  // Remembered before the move, because the ant at the front of the foragers is the one expected
  // to change sides first.
  Ant_Brain* first_forager = game.colony().fouragier_ant[0].get();
  slider.set_value(6.0f);
  // Moving the slider alone does not reassign ants; closing the panel does. Going from 4 to 6
  // moves two foragers, and the first lands at index 4, behind the four workers already there.
  toggle.click();
  EXPECT_EQ(game.colony().nest_ant.size(), 6u);
  EXPECT_EQ(game.colony().nest_ant[4].get(), first_forager);
  EXPECT_EQ(first_forager->caste, 1);
  toggle.click();
  slider.set_value(0.0f);
  toggle.click();
  EXPECT_TRUE(game.colony().nest_ant.empty());
  EXPECT_EQ(game.colony().fouragier_ant.size(), 12u);
}

TEST(SandboxCreator, StaysOnlyInASandboxGameAndNeedsAMarker) {
  for (int mode : {0, 1}) {
    ColonyGame game(mode);
    Object& panel = game.scene().create("Creator");
    CreatorPanel& creator = panel.add_component<CreatorPanel>();
    game.engine().frame();
    const size_t workers = game.colony().nest_ant.size();
    // Tried before the long run, since in mode 0 the panel is gone afterwards and the creator
    // reference with it.
    creator.add_ant();
    EXPECT_EQ(game.colony().nest_ant.size(), workers) << "no marker, no ant";
    game.engine().run_for(2.1);
    EXPECT_EQ(game.scene().find("Creator") != nullptr, mode == 1) << "mode " << mode;
  }
}

TEST(ColonyOverview, CountsTheEggsThatLieInTheWorld) {
  ColonyGame game;
  Scene& scene = game.scene();
  Colony_Manager& overview = scene.create("Overview").add_component<Colony_Manager>();
  overview.txt_numberofeggs = text_on(scene, "eggs");
  game.engine().frame();
  overview.become_active();
  const std::string before = overview.txt_numberofeggs->text;
  Loader& loader = *scene.find_component<Loader>();
  for (int i = 0; i < 3; ++i) scene.instantiate(*loader.egg_prefab, {470, 121.3f, -12}, glm::quat(1, 0, 0, 0));
  game.engine().frame();
  overview.become_active();
  EXPECT_EQ(std::stoi(overview.txt_numberofeggs->text), std::stoi(before) + 3) << before;
  EXPECT_NE(overview.txt_numberofeggs->text.find(" 蛋"), std::string::npos);
}

// The game's own creator buttons, with a cave selected in the nest view.
TEST(SandboxCreator, EachButtonAddsOneAntOfItsKindAtTheSelectedCave) {
  ColonyGame game(1);
  game.engine().run_for(1.0);
  Nest_Camer_Mover& view = *game.scene().find_components<Nest_Camer_Mover>(true).front();
  view.object().set_active(true);
  view.prepare_mover();
  game.engine().frame();
  Camera& camera = *view.object().get_component<Camera>();
  const glm::vec3 room = game.scene().find("Queen chamber/Room")->position();
  const glm::vec3 on_room = camera.world_to_screen(room);
  view.tap({on_room.x, on_room.y});
  ASSERT_TRUE(view.current_marker);
  AntColony& colony = game.colony();
  const std::vector<std::pair<const char*, std::vector<Ref<Ant_Brain>>*>> table = {{"Worker", &colony.nest_ant},
                                                                                   {"Soldier", &colony.fouragier_ant},
                                                                                   {"Queen", &colony.queen_ant},
                                                                                   {"Male", &colony.male_ant}};
  for (const auto& [button, list] : table) {
    Button* b = game.scene().find(std::string("Colony overview/Creator/") + button)->get_component<Button>();
    ASSERT_TRUE(b->is_shown()) << button;
    const size_t before = list->size();
    b->click();
    ASSERT_EQ(list->size(), before + 1) << button;
    EXPECT_LT(glm::distance(list->back()->object().position(), room), 8.0f) << button;
  }
}

TEST(SandboxCreator, ANormalGameNeverShowsItsButtons) {
  ColonyGame game;
  Object* worker = game.scene().find("Colony overview/Creator/Worker", true);
  ASSERT_TRUE(worker);
  EXPECT_FALSE(worker->get_component<Button>()->is_shown()) << "not even before the creator goes";
  game.engine().run_for(2.1);
  EXPECT_FALSE(game.scene().find("Colony overview/Creator"));
}

TEST(SpeciesSelection, PagesRoundTheSpecies) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Ant_Selector& selector = scene.create("Selector").add_component<Ant_Selector>();
  for (const char* name : {"a", "b", "c"}) selector.ant_list.emplace_back(&scene.create(name));
  selector.ant_list_name = {"A", "B", "C"};
  selector.txt_ant_name = scene.create("Name").add_component<Text>();
  world.frames(1);
  EXPECT_EQ(selector.txt_ant_name->text, "A");
  EXPECT_FALSE(selector.ant_list[1]->is_active_self());
  // Going back from the first of three entries wraps to the last, and going forward from there
  // returns to the first.
  selector.prev();
  EXPECT_EQ(selector.txt_ant_name->text, "C");
  EXPECT_TRUE(selector.ant_list[2]->is_active_self());
  EXPECT_FALSE(selector.ant_list[0]->is_active_self());
  selector.next();
  EXPECT_EQ(selector.txt_ant_name->text, "A");
}

}  // namespace
}  // namespace fm
