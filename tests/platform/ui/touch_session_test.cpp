#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "gameflow/game_info.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "platform/window/screen.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game's own scenes on a landscape phone: 2400 x 1080 pixels behind
// 914 x 411 window points (a density of 2.625), driven by fingers alone,
// fed to the input as the SDL events a touch screen sends.
class PhoneSession : public ::testing::Test {
 protected:
  static constexpr glm::vec2 pixels{2400.0f, 1080.0f};
  static constexpr glm::vec2 points{914.0f, 411.0f};

  PhoneSession() : engine_(testing::game_content_settings(data_.path())) {
    engine_.scene().system<Screen>().set_size(glm::ivec2(pixels));
    input().set_screen(points, pixels);
  }
  Input& input() { return engine_.scene().system<Input>(); }
  void seconds(double s) { engine_.run_for(s); }

  // A finger event at a screen pixel (bottom-left origin), as SDL gives it:
  // normalised to the window, from the top-left.
  void finger(Uint32 type, SDL_FingerID id, glm::vec2 at, glm::vec2 moved = glm::vec2(0.0f)) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = at.x / pixels.x;
    event.tfinger.y = 1.0f - at.y / pixels.y;
    event.tfinger.dx = moved.x / pixels.x;
    event.tfinger.dy = -moved.y / pixels.y;
    input().handle_event(event);
  }
  void tap(glm::vec2 at) {
    finger(SDL_FINGERDOWN, 1, at);
    engine_.frame();
    finger(SDL_FINGERUP, 1, at);
    engine_.frame();
  }

  // Text from a phone's on-screen keyboard arrives as SDL's text events.
  void type_on_keyboard(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    input().handle_event(event);
    engine_.frame();
  }

  // The shown button whose label reads `label`.
  Button* button_labelled(const std::string& label) {
    for (Button* button : engine_.scene().find_components<Button>()) {
      const Text* text = button->object().get_component_in_children<Text>();
      if (button->is_shown() && text && text->text == label) return button;
    }
    return nullptr;
  }
  // Taps a shown button by its label; false if there is none.
  bool tap_button(const std::string& label) {
    Button* button = button_labelled(label);
    if (!button) return false;
    tap(button->screen_rect().centre());
    return true;
  }
  template <class T>
  T* shown() {
    for (T* widget : engine_.scene().find_components<T>()) {
      if (widget->is_shown()) return widget;
    }
    return nullptr;
  }

  testing::TempFolder data_;
  Engine engine_;
};

TEST_F(PhoneSession, FingersAloneLeadFromTheLaunchNoticeIntoTheGame) {
  engine_.load_scene_now(0);
  seconds(3.0);
  ASSERT_EQ(engine_.scene_index(), 0) << "the agreement waits for the player";
  Button* accept = button_labelled("同意");
  ASSERT_NE(accept, nullptr);
  // The layout grows with the screen's pixels: a finger-sized button.
  EXPECT_GT(accept->screen_rect().size().y, 100.0f);
  tap(accept->screen_rect().centre());
  seconds(3.0);  // the health notice leads on by itself
  ASSERT_EQ(engine_.scene_index(), 1);

  // No save yet: the new-game form. A finger on the name field asks for
  // the phone's keyboard, whose text fills it.
  TextInput* name = shown<TextInput>();
  ASSERT_NE(name, nullptr);
  tap(name->screen_rect().centre());
  ASSERT_TRUE(name->is_focused());
  EXPECT_TRUE(input().text_field_wanted());
  type_on_keyboard("蚁巢");
  EXPECT_EQ(name->text, "蚁巢");
  Toggle* queen_fed = shown<Toggle>();
  ASSERT_NE(queen_fed, nullptr);
  EXPECT_TRUE(queen_fed->is_on) << "the form starts with the queen fed";
  tap(queen_fed->screen_rect().centre());
  EXPECT_FALSE(queen_fed->is_on) << "a finger unticks it";
  ASSERT_TRUE(tap_button("开始"));
  EXPECT_FALSE(input().text_field_wanted()) << "the keyboard goes once the field is left";
  // The species screen, then the game.
  ASSERT_TRUE(tap_button(">"));
  ASSERT_TRUE(tap_button("确定"));
  seconds(0.1);
  ASSERT_EQ(engine_.scene_index(), 2);
  const Game_Info* info = engine_.scene().find("Game_Info")->get_component<Game_Info>();
  EXPECT_EQ(info->save_path, engine_.data().root().string() + "/蚁巢_savegame.dat");
  EXPECT_FALSE(info->queen_fed);

  // In the game the on-screen stick follows a dragging finger.
  seconds(1.5);
  Joystick* stick = engine_.scene().find_component<Joystick>();
  ASSERT_NE(stick, nullptr);
  const ScreenRect pad = stick->screen_rect();
  const glm::vec2 centre = pad.centre();
  finger(SDL_FINGERDOWN, 2, centre);
  engine_.frame();
  finger(SDL_FINGERMOTION, 2, centre + glm::vec2(pad.size().x, 0.0f), glm::vec2(pad.size().x, 0.0f));
  engine_.frame();
  EXPECT_GT(input().joystick("Joystick").x, 0.9f);
  finger(SDL_FINGERUP, 2, centre + glm::vec2(pad.size().x, 0.0f));
  engine_.frame();
  EXPECT_EQ(input().joystick("Joystick"), glm::vec2(0.0f));
}

// A pinch is read from two touches: their distance now and before this
// frame's movement. Fingers 10 pixels closer give a change of 10.
TEST_F(PhoneSession, APinchOfTwoFingersShowsInTheTouches) {
  finger(SDL_FINGERDOWN, 1, {1000, 500});
  finger(SDL_FINGERDOWN, 2, {1200, 500});
  engine_.frame();
  finger(SDL_FINGERMOTION, 1, {1005, 500}, {5, 0});
  finger(SDL_FINGERMOTION, 2, {1195, 500}, {-5, 0});
  ASSERT_EQ(input().touch_count(), 2u);
  const Touch& a = input().touch(0);
  const Touch& b = input().touch(1);
  EXPECT_EQ(a.phase, TouchPhase::moved);
  const float before = glm::length((a.position - a.delta) - (b.position - b.delta));
  const float now = glm::length(a.position - b.position);
  EXPECT_NEAR(before - now, 10.0f, 0.5f);
  EXPECT_NEAR(now, 190.0f, 0.5f);
}

}  // namespace
}  // namespace fm
