#include <SDL.h>
#include <gtest/gtest.h>

#include "colony/ant_colony.h"
#include "gameflow/colony_manager.h"
#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/scene_manager.h"
#include "gameflow/slot_name.h"
#include "gameflow/ui_controller.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "publisher/start_agreement.h"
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
  // Two slots make three children: child 0 is not a slot, so slot i sits at child i + 1. Choosing
  // slot 1 below therefore colours child 2.
  ASSERT_EQ(list.child_count(), 3u);
  EXPECT_TRUE(list.child(1)->child(0)->get_component<Text>()->text.starts_with("ant "));
  ui.set_save_path(1);
  EXPECT_EQ(list.child(2)->get_component<Image>()->color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(list.child(1)->get_component<Image>()->color, ui.btn_color);
  EXPECT_FALSE(ui.info->new_game);
  ui.ask_delete();
  EXPECT_TRUE(ui.delete_panel->is_active_self());
  // The question waits for its answer: the start button beneath it does not take a press.
  Input& input = engine.scene().system<Input>();
  const glm::vec2 start_at = ui.start_game->screen_rect().centre();
  // Press and release each get a frame of their own, and one more follows, so that a scene change
  // would have shown by the time the index is checked.
  input.set_mouse_button(1, true, start_at);
  engine.frame();
  input.set_mouse_button(1, false, start_at);
  engine.frame();
  engine.frame();
  EXPECT_EQ(engine.scene_index(), 1);
  // Cancelling must leave the file in place, so the question is asked again before the real
  // deletion.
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
  // The backup differs from the damaged save only in its second line, where it has a number
  // instead of the x.
  ASSERT_TRUE(engine.data().write_text("bad_savegame.dat.bak", "2;0\np;1;2;3;1\n"));
  engine.load_scene_now(1);
  engine.frame();
  UI_Controller& ui = *engine.scene().find_component<UI_Controller>();
  // Used as a file name, this would lead out of the data folder. The refusal opens the info box
  // and leaves new_game set.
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
  // Restoring moves the damaged text to a .corrupt file, so the player's data is still there after
  // the backup takes its place.
  EXPECT_EQ(engine.data().read_text("bad_savegame.dat.corrupt"), "2;0\np;1;x;3;1\n") << "kept, not overwritten";
}

// Looks a button up by its path in the current scene, so the result is good only until the next
// scene change.
Button& button_at(Engine& engine, const char* path) {
  Object* object = engine.scene().find(path);
  EXPECT_NE(object, nullptr) << path;
  return *object->get_component<Button>();
}

TEST(StartScene, AsksForTheAgreementOnceAndLeadsOnThroughItsNotice) {
  testing::TempFolder data;
  {
    Engine engine(testing::game_content_settings(data.path(), 0.05f));
    engine.load_scene_now(0);
    engine.run_for(5.0);
    EXPECT_EQ(engine.scene_index(), 0) << "the agreement waits for the player";
    EXPECT_TRUE(engine.scene().find("Canvas/Agreement", true)->is_active_self());
    EXPECT_FALSE(engine.scene().find("Canvas/Notice", true)->is_active_self());
    EXPECT_TRUE(button_at(engine, "Canvas/Agreement/Decline").is_shown());
    button_at(engine, "Canvas/Agreement/Accept").click();
    engine.run_frames(1);
    EXPECT_TRUE(engine.scene().find("Canvas/Notice", true)->is_active_self()) << "the health notice";
    EXPECT_EQ(engine.preferences().get_int(StartAgreement::accepted_key), 1);
    engine.run_for(3.0);
    EXPECT_EQ(engine.scene_index(), 1);
  }
  // Remembered: the next start shows the notice alone.
  Engine engine(testing::game_content_settings(data.path(), 0.05f));
  engine.load_scene_now(0);
  engine.run_frames(1);
  EXPECT_FALSE(engine.scene().find("Canvas/Agreement", true)->is_active_self());
  engine.run_for(3.0);
  EXPECT_EQ(engine.scene_index(), 1);
}

TEST(StartScene, DecliningTheAgreementEndsTheGame) {
  testing::TempFolder data;
  Engine engine(testing::game_content_settings(data.path(), 0.05f));
  engine.load_scene_now(0);
  engine.run_frames(1);
  button_at(engine, "Canvas/Agreement/Decline").click();
  EXPECT_TRUE(engine.quit_requested());
  EXPECT_FALSE(engine.preferences().has_key(StartAgreement::accepted_key));
}

// Start, menu, a new world, back to the menu with its slot, and from the
// colony overview back to the start with a fresh record.
TEST(SceneFlow, GoesFromTheStartToTheGameBackToTheMenuAndFromTheOverviewToTheStart) {
  testing::TempFolder data;
  Engine engine(testing::game_content_settings(data.path(), 0.05f));
  engine.preferences().set_int(StartAgreement::accepted_key, 1);
  engine.load_scene_now(0);
  engine.run_for(3.0);
  ASSERT_EQ(engine.scene_index(), 1);
  UI_Controller* ui = engine.scene().find_component<UI_Controller>();
  ui->new_game_input->text = "flow";
  EXPECT_TRUE(ui->queen_fed_toggle->is_on) << "the new-game form starts with the queen fed";
  button_at(engine, "Canvas/NewGame/Start").click();
  engine.run_frames(1);
  EXPECT_FALSE(engine.scene().find("Canvas")->get_component<Canvas>()->enabled) << "the species screen instead";
  button_at(engine, "Species/Confirm").click();
  engine.run_frames(1);
  ASSERT_EQ(engine.scene_index(), 2);
  EXPECT_TRUE(engine.scene().find("Game_Info")->get_component<Game_Info>()->queen_fed);
  engine.run_for(2.0);
  // As the save dialog does it: save, then the menu.
  ASSERT_TRUE(engine.scene().find_component<Data_Manager>()->save_game());
  engine.load_scene(1);
  engine.run_frames(2);
  ASSERT_EQ(engine.scene_index(), 1);
  ui = engine.scene().find_component<UI_Controller>();
  ASSERT_EQ(ui->saves, std::vector<std::string>{"flow_savegame.dat"});
  EXPECT_TRUE(engine.data().read_text("flow_savegame.dat").value_or("").starts_with("2;0;True;"));
  ui->set_save_path(0);
  ui->scene_manager->load_new_scene();
  engine.run_frames(1);
  ASSERT_EQ(engine.scene_index(), 2);
  engine.run_for(2.0);
  EXPECT_TRUE(engine.scene().find_component<AntColony>()->queen_fed) << "the save kept the world's option";
  engine.scene().find_component<Colony_Manager>(true)->got_to_start_scene();
  engine.run_frames(1);
  EXPECT_EQ(engine.scene_index(), 0);
  engine.run_for(3.0);
  ASSERT_EQ(engine.scene_index(), 1);
  EXPECT_TRUE(engine.scene().find("Game_Info")->get_component<Game_Info>()->new_game) << "a fresh record";
}

// Many slots: the list scrolls by the wheel and by a dragging finger, and
// a slot outside its window cannot be pressed.
TEST(MainMenu, ScrollsALongSlotListByWheelAndDrag) {
  testing::TempFolder data;
  Engine engine(testing::game_content_settings(data.path(), 0.02f));
  // Twelve slots and the list's child 0 make 13 children, so the last slot is child 12.
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(engine.data().write_text("slot" + std::to_string(10 + i) + "_savegame.dat", "2;0\np;1;2;3;1\n"));
  }
  engine.load_scene_now(1);
  engine.frame();
  UI_Controller& ui = *engine.scene().find_component<UI_Controller>();
  ScrollView& view = *ui.saves_content->get_component<ScrollView>();
  Input& input = engine.scene().system<Input>();
  ASSERT_EQ(ui.saves_content->child_count(), 13u);
  Button& last = *ui.saves_content->child(12)->get_component<Button>();
  const glm::vec2 last_at = last.screen_rect().centre();
  EXPECT_FALSE(last.reachable_at(last_at)) << "below the list's window";
  EXPECT_GT(view.max_offset(), 0.0f);
  // The wheel, turned towards the player, shows what lies below.
  const ScreenRect window = view.screen_rect();
  input.move_mouse(window.centre(), glm::vec2(0.0f));
  // Twenty notches are more than the list needs: the offset must stop at max_offset, not run past
  // it. Each event gets its own frame.
  for (int notch = 0; notch < 20; ++notch) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // In SDL a negative y means the wheel was turned towards the user.
    wheel.wheel.y = -1;
    input.handle_event(wheel);
    engine.frame();
  }
  EXPECT_FLOAT_EQ(view.offset, view.max_offset());
  // Scrolling has moved the button, so its position is read again; last_at is where it lay before.
  const glm::vec2 now_at = last.screen_rect().centre();
  ASSERT_TRUE(last.reachable_at(now_at));
  input.set_mouse_button(1, true, now_at);
  engine.frame();
  input.set_mouse_button(1, false, now_at);
  engine.frame();
  const std::string chosen = "开始 " + slot_display_name(ui.saves.back());
  EXPECT_EQ(ui.txt_selected_game->text, chosen);
  // A finger drags the list back down; the slot it went down on is not chosen.
  const glm::vec2 from = window.centre();
  // The drag covers two window heights, enough to bring the offset back to its lower stop at 0.
  const glm::vec2 to = from - glm::vec2(0.0f, 2.0f * window.size().y);
  input.set_mouse_button(1, true, from);
  engine.frame();
  // The move falls in a frame between press and release, which makes this a drag and not a click
  // on the slot under the finger.
  input.move_mouse(to, to - from);
  engine.frame();
  input.set_mouse_button(1, false, to);
  engine.frame();
  EXPECT_FLOAT_EQ(view.offset, 0.0f);
  EXPECT_EQ(ui.txt_selected_game->text, chosen);
}

}  // namespace
}  // namespace fm
