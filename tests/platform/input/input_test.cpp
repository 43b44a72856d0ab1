#include "platform/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/window/screen.h"
#include "support/test_world.h"

namespace fm {
namespace {

SDL_Event key_event(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event finger_event(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(Input, KeysAndStickReachTheirAxes) {
  struct Case {
    SDL_Scancode key;
    const char* axis;
    float value;
  };
  const Case cases[] = {{SDL_SCANCODE_W, "Vertical", 1},    {SDL_SCANCODE_UP, "Vertical", 1},
                        {SDL_SCANCODE_S, "Vertical", -1},   {SDL_SCANCODE_DOWN, "Vertical", -1},
                        {SDL_SCANCODE_D, "Horizontal", 1},  {SDL_SCANCODE_RIGHT, "Horizontal", 1},
                        {SDL_SCANCODE_A, "Horizontal", -1}, {SDL_SCANCODE_LEFT, "Horizontal", -1}};
  for (const Case& c : cases) {
    testing::TestWorld world;
    Input& input = world.scene().system<Input>();
    input.handle_event(key_event(c.key, true));
    EXPECT_EQ(input.axis(c.axis), c.value) << c.axis;
    const char* other = std::string_view(c.axis) == "Vertical" ? "Horizontal" : "Vertical";
    EXPECT_EQ(input.axis(other), 0.0f) << c.axis;
    input.handle_event(key_event(c.key, false));
    EXPECT_EQ(input.axis(c.axis), 0.0f);
  }
  testing::TestWorld world;
  Input& input = world.scene().system<Input>();
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  stick.caxis.value = -32767;  // pushed away from the player
  input.handle_event(stick);
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);
  stick.caxis.value = 2000;  // resting slightly off centre
  input.handle_event(stick);
  EXPECT_EQ(input.axis("Vertical"), 0.0f);
}

TEST(Input, JumpAndEdgesLastOneFrame) {
  testing::TestWorld world;
  Input& input = world.scene().system<Input>();
  input.handle_event(key_event(SDL_SCANCODE_SPACE, true));
  EXPECT_TRUE(input.button("Jump"));
  EXPECT_TRUE(input.button_pressed("Jump"));
  world.frames(1);
  EXPECT_TRUE(input.button("Jump"));
  EXPECT_FALSE(input.button_pressed("Jump"));
  input.handle_event(key_event(SDL_SCANCODE_SPACE, false));
  EXPECT_FALSE(input.button("Jump"));
  SDL_Event a{};
  a.type = SDL_CONTROLLERBUTTONDOWN;
  a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  input.handle_event(a);
  EXPECT_TRUE(input.button("Jump"));
}

TEST(Input, MouseMotionFeedsMouseAxesWithYUp) {
  testing::TestWorld world;
  Input& input = world.scene().system<Input>();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 500;
  motion.motion.y = 100;  // from the top
  motion.motion.xrel = 20;
  motion.motion.yrel = -10;  // upwards on screen
  input.handle_event(motion);
  EXPECT_GT(input.axis("Mouse X"), 0.0f);
  EXPECT_GT(input.axis("Mouse Y"), 0.0f);
  EXPECT_EQ(input.mouse_position(), glm::vec2(500, 620));
  world.frames(1);
  EXPECT_EQ(input.axis("Mouse X"), 0.0f);
}

TEST(Input, TouchesKeepCountPositionMovementAndPhase) {
  testing::TestWorld world;
  Input& input = world.scene().system<Input>();
  input.handle_event(finger_event(SDL_FINGERDOWN, 1, 0.25f, 0.5f));
  input.handle_event(finger_event(SDL_FINGERDOWN, 2, 0.75f, 0.5f));
  ASSERT_EQ(input.touch_count(), 2u);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::began);
  EXPECT_EQ(input.touch(0).position, glm::vec2(320, 360));
  EXPECT_TRUE(input.pointer_pressed());
  world.frames(1);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::stationary);
  EXPECT_FALSE(input.pointer_pressed());
  SDL_Event move = finger_event(SDL_FINGERMOTION, 1, 0.3f, 0.5f);
  move.tfinger.dx = 0.05f;
  input.handle_event(move);
  EXPECT_EQ(input.touch(0).phase, TouchPhase::moved);
  EXPECT_NEAR(input.touch(0).delta.x, 64.0f, 1e-3f);
  input.handle_event(finger_event(SDL_FINGERUP, 2, 0.75f, 0.5f));
  EXPECT_EQ(input.touch(1).phase, TouchPhase::ended);
  world.frames(1);
  EXPECT_EQ(input.touch_count(), 1u);
}

// A joystick of 200 x 200 units at the centre of a reference-sized screen.
struct JoystickWorld : testing::TestWorld {
  Joystick* stick = nullptr;
  std::vector<glm::vec2> handled;
  JoystickWorld() {
    scene().system<Screen>().set_size({1280, 720});
    Object& canvas = scene().create("Canvas");
    canvas.add_component<Canvas>();
    Object& j = scene().create("Joystick", &canvas);
    stick = &j.add_component<Joystick>();
    stick->size = {200, 200};
    input().add_joystick_handler("Joystick", [this](float x, float y, TouchPhase) { handled.push_back({x, y}); });
    frames(1);
  }
  Input& input() { return scene().system<Input>(); }
};

// A press reaches the pointer from the device the game listens to, once:
// SDL's copy of a finger as the mouse (or of the mouse as a finger) never
// counts, and with only fingers the mouse itself does not either.
TEST(Input, ThePointerIsPressedByTheDevicesTheGameTakes) {
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  SDL_Event finger_as_mouse = mouse;
  finger_as_mouse.button.which = SDL_TOUCH_MOUSEID;
  const SDL_Event finger = finger_event(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  SDL_Event mouse_as_finger = finger;
  mouse_as_finger.tfinger.touchId = SDL_MOUSE_TOUCHID;
  struct Case {
    const char* what;
    const SDL_Event& event;
    bool touch_only, pressed;
  };
  const Case cases[] = {
      {"the mouse", mouse, false, true},
      {"the mouse, fingers only", mouse, true, false},
      {"a finger's copy as the mouse", finger_as_mouse, false, false},
      {"a finger", finger, false, true},
      {"a finger, fingers only", finger, true, true},
      {"the mouse's copy as a finger", mouse_as_finger, false, false},
      {"the mouse's copy as a finger, fingers only", mouse_as_finger, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input input;
    input.set_touch_only(c.touch_only);
    input.handle_event(c.event);
    EXPECT_EQ(input.pointer_pressed(), c.pressed);
  }
}

TEST(Joystick, FingerDragGivesTheAxisAndReleaseGivesExactlyZero) {
  JoystickWorld world;
  Input& input = world.input();
  EXPECT_EQ(input.joystick("Joystick"), glm::vec2(0.0f));
  input.handle_event(finger_event(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  world.frames(1);
  // 50 pixels right and up of the centre, with a travel of 100 pixels.
  input.handle_event(finger_event(SDL_FINGERMOTION, 3, 690.0f / 1280.0f, 310.0f / 720.0f));
  world.frames(1);
  EXPECT_NEAR(input.joystick("Joystick").x, 0.5f, 1e-4f);
  EXPECT_NEAR(input.joystick("Joystick").y, 0.5f, 1e-4f);
  // Far outside: the knob stays on the rim.
  input.handle_event(finger_event(SDL_FINGERMOTION, 3, 1.0f, 0.5f));
  world.frames(1);
  EXPECT_NEAR(glm::length(input.joystick("Joystick")), 1.0f, 1e-4f);
  input.handle_event(finger_event(SDL_FINGERUP, 3, 1.0f, 0.5f));
  world.frames(1);
  EXPECT_EQ(input.joystick("Joystick").x, 0.0f);
  EXPECT_EQ(input.joystick("Joystick").y, 0.0f);
  // The handler heard every frame, the last with the released value.
  EXPECT_EQ(world.handled.size(), 5u);
  EXPECT_EQ(world.handled.back(), glm::vec2(0.0f));
}

TEST(Joystick, APressElsewhereLeavesItAtZero) {
  JoystickWorld world;
  world.input().set_mouse_button(1, true, {100, 100});
  world.frames(1);
  EXPECT_EQ(world.input().joystick("Joystick"), glm::vec2(0.0f));
  EXPECT_FALSE(world.stick->is_held());
  world.input().set_mouse_button(1, false, {100, 100});
  world.input().set_mouse_button(1, true, {660, 360});
  world.frames(1);
  EXPECT_TRUE(world.stick->is_held());
  EXPECT_NEAR(world.input().joystick("Joystick").x, 0.2f, 1e-4f);
}

}  // namespace
}  // namespace fm
