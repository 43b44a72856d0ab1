#include "app/input_script.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "support/program_run.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct BadLine {
  std::string text;
  std::string reason;
};

void PrintTo(const BadLine& c, std::ostream* out) { *out << c.text; }
class BadScripts : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScripts, AreRefusedWithFileLineAndReason) {
  const auto result = parse_input_script("wait 1\n# fine\n" + GetParam().text + "\n", "walk.txt");
  EXPECT_FALSE(result.script);
  EXPECT_NE(result.error.find("walk.txt:3: "), std::string::npos) << result.error;
  EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScripts,
    ::testing::Values(BadLine{"jump now", "unknown step 'jump'"}, BadLine{"key wq down", "no key named 'wq'"},
                      BadLine{"key w sideways", "expected 'down' or 'up'"}, BadLine{"wait -2", "no number of seconds"},
                      BadLine{"wait 1 2", "takes one number"}, BadLine{"axis Sideways 1", "no axis named 'Sideways'"},
                      BadLine{"axis Vertical 3", "from -1 to 1"}, BadLine{"joystick 0", "two numbers"},
                      BadLine{"tap -5 10", "screen point"}, BadLine{"button zz", "no controller button named 'zz'"},
                      BadLine{"button", "takes a controller button's name"}));

TEST(InputScript, PlaysKeysAxesTapsAndPressesAtTheirTimes) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& canvas = scene.create("Canvas");
  int clicks = 0;
  Object& button_object = scene.create("Go", &canvas);
  button_object.add_component<Button>().add_click_handler([&] { ++clicks; });
  auto parsed =
      parse_input_script("key w down\naxis Horizontal -1\nwait 0.5\npress Go\nkey w up\ntap 10 20\n", "s.txt");
  ASSERT_TRUE(parsed.script) << parsed.error;
  ScriptPlayer player(std::move(*parsed.script));
  EXPECT_EQ(player.check_widgets(scene), "");
  Input& input = scene.system<Input>();

  player.before_frame(scene);
  EXPECT_TRUE(input.key(Key::w));
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -1.0f);
  world.frames(1);
  while (scene.clock().time_precise() < 0.49) {
    player.before_frame(scene);
    world.frames(1);
  }
  EXPECT_EQ(clicks, 0) << "nothing happens before the wait is over";
  player.before_frame(scene);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input.key(Key::w));
  EXPECT_TRUE(input.pointer_pressed());
  EXPECT_EQ(input.pointer_position(), glm::vec2(10, 20));
  world.frames(1);
  player.before_frame(scene);
  EXPECT_FALSE(input.pointer_held()) << "a tap lets go in the next frame";
  EXPECT_TRUE(player.finished());
}

// A controller's button goes down for one frame; waits go on while the
// game is paused, so that a script can play the pause menu.
TEST(InputScript, PressesControllerButtonsAndWaitsThroughAPause) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  auto parsed = parse_input_script("button start\nwait 0.5\nbutton b\n", "s.txt");
  ASSERT_TRUE(parsed.script) << parsed.error;
  ScriptPlayer player(std::move(*parsed.script));
  Input& input = scene.system<Input>();
  world.engine().game_speed().set_paused(GameSpeed::Reason::menu, true);
  player.before_frame(scene);
  EXPECT_TRUE(input.button_pressed("Pause"));
  world.frames(1);
  for (int frame = 0; frame < 100 && !player.finished(); ++frame) {
    player.before_frame(scene);
    if (input.controller_button_pressed(SDL_CONTROLLER_BUTTON_B)) break;
    world.frames(1);
  }
  EXPECT_TRUE(input.controller_button_pressed(SDL_CONTROLLER_BUTTON_B)) << "the wait ended in the paused game";
  EXPECT_EQ(scene.clock().time_precise(), 0.0);
}

TEST(InputScript, NamesAButtonTheSceneDoesNotHave) {
  testing::TestWorld world;
  auto parsed = parse_input_script("wait 1\npress Nowhere\n", "s.txt");
  ASSERT_TRUE(parsed.script);
  ScriptPlayer player(std::move(*parsed.script));
  EXPECT_EQ(player.check_widgets(world.scene()), "s.txt:2: the scene has no button named 'Nowhere'");
}

int exit_status_of(const std::string& arguments, std::string& output) {
  testing::ProgramRun run = testing::run_program(arguments);
  // Appends to the caller's string, which must start empty if it is to hold this run alone.
  output += run.output;
  return run.exit_code;
}

TEST(InputScript, TheProgramRefusesABadScriptBeforeTheRunWithStatus2) {
  testing::TempFolder data;
  const auto file = data.path() / "bad.txt";
  std::ofstream(file) << "wait 1\npress Mandible\npress Teleporter\n";
  std::string output;
  const int status = exit_status_of(
      "--headless --seconds 30 --data-dir " + data.path().string() + " --script " + file.string(), output);
  EXPECT_EQ(status, 2) << output;
  EXPECT_NE(output.find("bad.txt:3: the scene has no button named 'Teleporter'"), std::string::npos) << output;
  EXPECT_EQ(output.find("headless:"), std::string::npos) << "the run never started";
}

}  // namespace
}  // namespace fm
