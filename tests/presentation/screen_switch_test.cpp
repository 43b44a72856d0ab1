#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game scene's screens as the player switches them, pressing only what
// is on screen at the time.
class ScreenSwitch : public ::testing::Test {
 protected:
  ScreenSwitch() : engine_(testing::game_content_settings(data_.path(), 0.02f)) {
    engine_.load_scene_now(2);
    engine_.run_frames(2);
  }
  Scene& scene() { return engine_.scene(); }
  bool canvas_shown(const char* name) { return scene().find(name, true)->get_component<Canvas>()->enabled; }

  // The screens up now, by name; exactly one should be.
  std::vector<std::string> screens_up() {
    std::vector<std::string> up;
    if (canvas_shown("Player screen")) up.push_back("player");
    if (canvas_shown("Nest screen")) up.push_back("nest");
    if (canvas_shown("Settings screen")) up.push_back("settings");
    if (scene().find("Pause/Panel", true)->is_active_self()) up.push_back("pause");
    return up;
  }
  bool nest_camera_shown() { return scene().find("Nest Camera", true)->is_active_self(); }
  // The nest view's markers' labels (蚁后, 食物室) that are on screen.
  std::vector<std::string> labels_drawn() {
    std::vector<std::string> drawn;
    for (const char* name : {"Canvas/Queen label", "Canvas/Food label"}) {
      const Object* label = scene().find(name, true);
      const Canvas* canvas = label ? label->parent()->get_component<Canvas>() : nullptr;
      if (label && label->is_active_in_hierarchy() && canvas && canvas->enabled) drawn.push_back(name);
    }
    return drawn;
  }

  void press(const std::string& what) {
    if (what == "Esc") {
      Input& input = scene().system<Input>();
      input.set_key(Key::escape, true);
      engine_.run_frames(1);
      input.set_key(Key::escape, false);
      engine_.run_frames(1);
      return;
    }
    static const std::map<std::string, std::string> buttons = {{"巢穴", "Menu layer/Nest view"},
                                                               {"暂停", "Pause/Pause_Button"},
                                                               {"设置", "Pause/Panel/Settings"},
                                                               {"返回", "Settings screen/Back"},
                                                               {"继续", "Pause/Panel/Resume"}};
    Button* button = scene().find(buttons.at(what), true)->get_component<Button>();
    if (button->is_shown() && button->interactable) button->click();
    engine_.run_frames(1);
  }

  testing::TempFolder data_;
  Engine engine_;
};

struct Presses {
  std::vector<std::string> presses;
  std::string ends_on;
};

TEST_F(ScreenSwitch, AnyOrderOfPressesLeavesExactlyOneScreenWithItsCamera) {
  const std::vector<Presses> table = {
      {{"巢穴"}, "nest"},
      {{"巢穴", "巢穴"}, "player"},
      {{"暂停", "设置", "巢穴"}, "settings"},
      {{"暂停", "设置", "巢穴", "返回"}, "pause"},
      {{"暂停", "设置", "巢穴", "返回", "继续", "巢穴"}, "nest"},
      {{"巢穴", "暂停"}, "pause"},
      {{"巢穴", "暂停", "继续"}, "player"},
      {{"巢穴", "Esc", "设置", "返回", "Esc"}, "player"},
      {{"暂停", "设置", "Esc"}, "player"},
      {{"巢穴", "暂停", "设置", "暂停", "巢穴"}, "nest"},
  };
  for (const Presses& row : table) {
    std::string done;
    for (const std::string& what : row.presses) {
      press(what);
      done += what + " ";
      const std::vector<std::string> up = screens_up();
      ASSERT_EQ(up.size(), 1u) << "after " << done;
      EXPECT_EQ(nest_camera_shown(), up[0] == "nest") << "after " << done;
      if (up[0] != "nest") {
        EXPECT_EQ(labels_drawn(), std::vector<std::string>{}) << "the nest view's, after " << done;
      }
    }
    EXPECT_EQ(screens_up()[0], row.ends_on) << "after " << done;
    // Back to the player's screen for the next row, as the player would get there.
    for (int i = 0; i < 3 && screens_up()[0] != "player"; ++i) {
      const std::string at = screens_up()[0];
      press(at == "nest" ? "巢穴" : at == "settings" ? "返回" : "继续");
    }
    ASSERT_EQ(screens_up()[0], "player");
  }
}

}  // namespace
}  // namespace fm
