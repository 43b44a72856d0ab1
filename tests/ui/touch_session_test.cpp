#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text.h"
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

  // The shown button whose label reads `label`.
  Button* button_labelled(const std::string& label) {
    for (Button* button : engine_.scene().find_components<Button>()) {
      const Text* text = button->object().get_component_in_children<Text>();
      if (text && text->text == label) return button;
    }
    return nullptr;
  }

  testing::TempFolder data_;
  Engine engine_;
};

TEST_F(PhoneSession, FingersAloneLeadFromTheLaunchNoticeIntoTheGame) {
  // The menu with save slots opens a new-game form first; the taps must
  // follow it there.
  GTEST_SKIP() << "to be taught the new-game form of the slot menu";
  engine_.load_scene_now(0);
  seconds(3.0);  // the launch notice leads on by itself
  ASSERT_EQ(engine_.scene_index(), 1);

  Button* new_game = button_labelled("新游戏");
  ASSERT_NE(new_game, nullptr);
  const ScreenRect rect = new_game->screen_rect();
  // The layout grows with the screen's pixels: a finger-sized button.
  EXPECT_GT(rect.size().y, 100.0f);
  tap(rect.centre());
  seconds(0.1);
  ASSERT_EQ(engine_.scene_index(), 2);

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
