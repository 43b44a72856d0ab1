#include <gtest/gtest.h>

#include "brood/food_source.h"
#include "colony/ant_brain.h"
#include "gameflow/game_info.h"
#include "platform/content/content_loader.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game's own content, loaded the way the game loads it.
class GameContent : public ::testing::Test {
 protected:
  GameContent() : engine_(testing::game_content_settings(data_.path())) {}
  // Must stay above engine_: members are built in this order, and the engine's settings take this
  // folder's path.
  testing::TempFolder data_;
  Engine engine_;
};

TEST_F(GameContent, EveryTemplateLoadsAndCopiesIntoAWorld) {
  for (const std::string& file : engine_.content().list("templates", ".json")) {
    const std::string name = std::filesystem::path(file).stem().string();
    SCOPED_TRACE(name);
    Object* prototype = nullptr;
    ASSERT_NO_THROW(prototype = engine_.templates().get(name));
    ASSERT_NE(prototype, nullptr);
    engine_.scene().instantiate(*prototype, {0, 0, 40}, glm::quat(1, 0, 0, 0));
  }
  // The frames run once all the copies stand in one scene, so their first updates are exercised
  // together.
  engine_.run_frames(10);
}

TEST_F(GameContent, TheWorkerCarriesItsPartsAndTheAppleItsPiece) {
  Object& ant = engine_.scene().instantiate(*engine_.templates().get("worker"));
  auto* brain = ant.get_component<Ant_Brain>();
  ASSERT_NE(brain, nullptr);
  // A reference inside the template must lead to the copy's own child, while the marker and the
  // food piece checked below must go on pointing at templates.
  EXPECT_EQ(brain->mandidel_transform.get(), ant.find_child("Mandibles"));
  EXPECT_EQ(brain->render_obj.get(), &ant);
  ASSERT_TRUE(brain->pheromon);
  EXPECT_TRUE(brain->pheromon->is_template());
  Object& apple = engine_.scene().instantiate(*engine_.templates().get("apple"));
  EXPECT_EQ(apple.get_component<Food_Source>()->food_piece.get(), engine_.templates().get("apple_piece"));
}

TEST_F(GameContent, EverySceneLoads) {
  for (int index = 0; index < engine_.build_list_size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_NO_THROW(engine_.load_scene_now(index));
    engine_.run_frames(3);
  }
}

TEST_F(GameContent, TheAcceptedAgreementsNoticeLeadsToTheMenuWhoseFormStartsANamedWorld) {
  engine_.load_scene_now(0);
  engine_.run_for(3.0);
  ASSERT_EQ(engine_.scene_index(), 0) << "the agreement waits to be accepted";
  Object* accept = engine_.scene().find("Canvas/Agreement/Accept");
  ASSERT_NE(accept, nullptr);
  accept->get_component<Button>()->click();
  engine_.run_for(2.0);
  EXPECT_EQ(engine_.scene_index(), 0);
  // Two seconds after accepting, the notice is still up; by three the menu has replaced it.
  engine_.run_for(1.0);
  ASSERT_EQ(engine_.scene_index(), 1);
  // No save yet: the new-game form is open.
  Object* name = engine_.scene().find("Canvas/NewGame/Name");
  ASSERT_NE(name, nullptr);
  // A name outside ASCII has to pass unchanged from the text field into the save's file name,
  // checked at the end.
  name->get_component<TextInput>()->text = "蚁巢";
  Object* start = engine_.scene().find("Canvas/NewGame/Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->get_component<Button>()->label(), "开始");
  start->get_component<Button>()->click();
  engine_.run_frames(1);
  // A new world goes by the species screen.
  Object* confirm = engine_.scene().find("Species/Confirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->get_component<Button>()->is_shown());
  confirm->get_component<Button>()->click();
  engine_.run_frames(1);
  EXPECT_EQ(engine_.scene_index(), 2);
  EXPECT_EQ(engine_.scene().find("Game_Info")->get_component<Game_Info>()->save_path,
            engine_.data().root().string() + "/蚁巢_savegame.dat");
}

}  // namespace
}  // namespace fm
