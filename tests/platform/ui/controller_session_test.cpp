#include <SDL.h>
#include <gtest/gtest.h>

#include "gameflow/game_info.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game's own scenes driven by a game controller alone, its buttons
// fed to the input as the SDL events a controller sends.
class ControllerSession : public ::testing::Test {
 protected:
  ControllerSession() : engine_(testing::game_content_settings(data_.path())) {
    engine_.scene().system<Screen>().set_size({1280, 720});
  }
  Input& input() { return engine_.scene().system<Input>(); }
  void seconds(double s) { engine_.run_for(s); }

  void press(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    input().handle_event(event);
    engine_.frame();
    event.type = SDL_CONTROLLERBUTTONUP;
    input().handle_event(event);
    engine_.frame();
  }
  void key(Key k) {
    input().set_key(k, true);
    engine_.frame();
    input().set_key(k, false);
    engine_.frame();
  }
  // What the focused widget reads: its own text or its first child's.
  std::string focused() {
    const Widget* focus = engine_.scene().find_system<UiSystem>()->navigation_focus();
    if (!focus) return "(none)";
    if (const auto* field = dynamic_cast<const TextInput*>(focus)) return "field:" + field->text;
    const Text* text = focus->object().get_component_in_children<Text>();
    return text ? text->text : focus->object().name;
  }
  // The top object of the focused widget's screen.
  std::string focused_screen() {
    const Widget* focus = engine_.scene().find_system<UiSystem>()->navigation_focus();
    if (!focus) return "(none)";
    const Object* o = &focus->object();
    while (o->parent()) o = o->parent();
    return o->name;
  }
  // Moves with the d-pad until the focus reads `label`, at most `steps` times.
  bool move_to(const std::string& label, SDL_GameControllerButton direction, int steps = 6) {
    for (int i = 0; i < steps && focused() != label; ++i) press(direction);
    return focused() == label;
  }

  testing::TempFolder data_;
  Engine engine_;
};

TEST_F(ControllerSession, AControllerAloneLeadsFromTheAgreementIntoTheGameAndThroughItsMenus) {
  engine_.load_scene_now(0);
  seconds(1.0);
  EXPECT_EQ(focused(), "(none)") << "no focus is shown before the controller is used";
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_NE(focused(), "(none)");
  ASSERT_TRUE(move_to("同意", SDL_CONTROLLER_BUTTON_DPAD_DOWN)) << focused();
  press(SDL_CONTROLLER_BUTTON_A);
  seconds(3.5);
  ASSERT_EQ(engine_.scene_index(), 1);

  // The new-game form: A on the name field gives it a name a controller
  // can make without keys, then down to the start button.
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_TRUE(move_to("field:", SDL_CONTROLLER_BUTTON_DPAD_UP)) << focused();
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(focused(), "field:我的蚁巢");
  ASSERT_TRUE(move_to("开始", SDL_CONTROLLER_BUTTON_DPAD_DOWN)) << focused();
  press(SDL_CONTROLLER_BUTTON_A);
  // The species screen: B goes back to the form, A on the confirm button
  // into the game.
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_TRUE(move_to("确定", SDL_CONTROLLER_BUTTON_DPAD_DOWN)) << focused();
  press(SDL_CONTROLLER_BUTTON_A);
  seconds(0.1);
  ASSERT_EQ(engine_.scene_index(), 2);
  EXPECT_EQ(engine_.scene().find("Game_Info")->get_component<Game_Info>()->save_path,
            engine_.data().root().string() + "/我的蚁巢_savegame.dat");

  // Playing, the controller plays: no focus takes its buttons.
  seconds(2.0);
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), "(none)");
  // Start pauses; the d-pad reaches the settings, B comes back to the
  // pause panel, and B again resumes the game.
  press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(engine_.game_speed().paused());
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_TRUE(move_to("设置", SDL_CONTROLLER_BUTTON_DPAD_DOWN)) << focused();
  press(SDL_CONTROLLER_BUTTON_A);
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused_screen(), "Settings screen");
  press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(engine_.game_speed().paused());
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), "继续");
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(engine_.game_speed().paused());
}

TEST_F(ControllerSession, TheKeyboardAloneDoesTheSameWithTabArrowsEnterAndEscape) {
  engine_.load_scene_now(0);
  seconds(1.0);
  key(Key::tab);
  for (int i = 0; i < 4 && focused() != "同意"; ++i) key(Key::tab);
  ASSERT_EQ(focused(), "同意");
  key(Key::enter);
  seconds(3.5);
  ASSERT_EQ(engine_.scene_index(), 1);
  // Enter on the name field types into it, with the keys of the keyboard.
  key(Key::down);
  ASSERT_TRUE(move_to("field:", SDL_CONTROLLER_BUTTON_DPAD_UP)) << focused();
  key(Key::enter);
  input().add_typed_text("ab");
  engine_.frame();
  key(Key::down);  // still typing: the arrows belong to the field
  key(Key::enter);
  EXPECT_EQ(focused(), "field:ab");
  for (int i = 0; i < 4 && focused() != "开始"; ++i) key(Key::down);
  ASSERT_EQ(focused(), "开始");
  key(Key::enter);
  // Escape is the species screen's way back to the form.
  key(Key::escape);
  key(Key::down);
  EXPECT_NE(focused(), "确定");
  EXPECT_EQ(engine_.scene_index(), 1);
  EXPECT_NE(engine_.scene().find("NewGame", true), nullptr);
}

}  // namespace
}  // namespace fm
