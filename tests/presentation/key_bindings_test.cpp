#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "presentation/key_bindings_panel.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game scene's own keys, rebound through the settings' list of keys.
struct GameKeys {
  testing::TempFolder& data;
  Engine engine;
  int bites = 0;
  explicit GameKeys(testing::TempFolder& folder) : data(folder), engine(testing::game_content_settings(folder.path())) {
    engine.load_scene_now(2);
    engine.run_frames(3);
    mandible().add_click_handler([this] { ++bites; });
  }
  Button& mandible() { return *engine.scene().find("Mandible", true)->get_component<Button>(); }
  std::string hint() { return mandible().object().find_child("Key")->get_component<Text>()->text; }
  void tap_key(Key key) {
    Input& input = engine.scene().system<Input>();
    input.set_key(key, true);
    engine.frame();
    input.set_key(key, false);
    engine.frame();
  }
  KeyBindingsPanel& panel() { return *engine.scene().find_component<KeyBindingsPanel>(true); }
  // The panel's row of the action whose button reads `label`.
  Button* row_labelled(const std::string& label) {
    for (Button* row : engine.scene().find_components<Button>()) {
      const Object* text = row->object().find_child("Label");
      if (row->object().name == "Row" && text && text->get_component<Text>()->text == label) return row;
    }
    return nullptr;
  }
};

TEST(KeyBindings, AKeyReboundInTheSettingsMovesTheActionAndIsKept) {
  testing::TempFolder data;
  {
    GameKeys game(data);
    game.tap_key(Key::f);
    ASSERT_EQ(game.bites, 1) << "F bites, as the content says";
    EXPECT_EQ(game.hint(), "F");
    game.panel().open();
    Button* row = game.row_labelled("咬");
    ASSERT_NE(row, nullptr);
    row->click();
    EXPECT_EQ(row->object().find_child("Key")->get_component<Text>()->text, "请按一个键");
    game.tap_key(Key::j);
    EXPECT_EQ(row->object().find_child("Key")->get_component<Text>()->text, "J");
    EXPECT_EQ(game.hint(), "J") << "the button's hint shows the new key";
    game.panel().close();
    game.tap_key(Key::f);
    EXPECT_EQ(game.bites, 1) << "F does nothing now";
    game.tap_key(Key::j);
    EXPECT_EQ(game.bites, 2);
  }
  {
    GameKeys again(data);  // the next start
    again.tap_key(Key::j);
    EXPECT_EQ(again.bites, 1);
    EXPECT_EQ(again.hint(), "J");
    again.panel().open();
    again.panel().reset_all();
    EXPECT_EQ(again.hint(), "F");
    again.tap_key(Key::f);
    EXPECT_EQ(again.bites, 2);
  }
  GameKeys reset(data);
  EXPECT_EQ(reset.hint(), "F") << "the reset is kept too";
}

}  // namespace
}  // namespace fm
