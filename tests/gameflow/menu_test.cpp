#include <gtest/gtest.h>

#include "gameflow/game_info.h"
#include "gameflow/scene_manager.h"
#include "gameflow/ui_controller.h"
#include "platform/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "support/test_world.h"

namespace fm {
namespace {

TEST(MainMenu, ListsTheSlotsChoosesOneAndDeletesItAfterConfirming) {
  testing::TempFolder data;
  Engine engine(testing::game_content_settings(data.path(), 0.02f));
  ASSERT_TRUE(engine.data().write_text("ant_savegame.dat", "2;0\np;1;2;3;1\n"));
  ASSERT_TRUE(engine.data().write_text("蚁巢_savegame.dat", "2;0\np;1;2;3;1\n"));
  engine.load_scene_now(1);
  engine.frame();
  UI_Controller& ui = *engine.scene().find_component<UI_Controller>();
  ASSERT_EQ(ui.saves.size(), 2u);
  Object& list = *ui.saves_content;
  ASSERT_EQ(list.child_count(), 3u);
  EXPECT_TRUE(list.child(1)->child(0)->get_component<Text>()->text.starts_with("ant "));
  ui.set_save_path(1);
  EXPECT_EQ(list.child(2)->get_component<Image>()->color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(list.child(1)->get_component<Image>()->color, ui.btn_color);
  EXPECT_FALSE(ui.info->new_game);
  ui.ask_delete();
  EXPECT_TRUE(ui.delete_panel->is_active_self());
  ui.cancel_delete();
  EXPECT_TRUE(engine.data().exists("蚁巢_savegame.dat"));
  ui.ask_delete();
  ui.delete_selected_save_game();
  engine.frame();
  EXPECT_FALSE(engine.data().exists("蚁巢_savegame.dat"));
  EXPECT_EQ(ui.saves, std::vector<std::string>{"ant_savegame.dat"});
}

TEST(MainMenu, RefusesAHostileNameAndNamesADamagedSave) {
  testing::TempFolder data;
  Engine engine(testing::game_content_settings(data.path(), 0.02f));
  ASSERT_TRUE(engine.data().write_text("bad_savegame.dat", "2;0\np;1;x;3;1\n"));
  ASSERT_TRUE(engine.data().write_text("bad_savegame.dat.bak", "2;0\np;1;2;3;1\n"));
  engine.load_scene_now(1);
  engine.frame();
  UI_Controller& ui = *engine.scene().find_component<UI_Controller>();
  ui.new_game_input->text = "../x";
  ui.start_saved_game();
  EXPECT_TRUE(ui.info_box->is_active_self());
  EXPECT_TRUE(ui.info->new_game);
  ui.set_save_path(0);
  ui.scene_manager->load_new_scene();
  engine.frame();
  EXPECT_EQ(engine.scene_index(), 1) << "a damaged save is not started";
  EXPECT_TRUE(ui.problem_panel->is_active_self());
  EXPECT_NE(ui.txt_problem->text.find("line 2"), std::string::npos);
  EXPECT_TRUE(ui.restore_button->is_active_self());
  ui.restore_backup();
  engine.frame();
  EXPECT_EQ(engine.scene_index(), 2) << "the backup is played";
  EXPECT_EQ(engine.data().read_text("bad_savegame.dat.corrupt"), "2;0\np;1;x;3;1\n") << "kept, not overwritten";
}

}  // namespace
}  // namespace fm
