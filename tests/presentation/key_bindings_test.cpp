#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "presentation/key_bindings_panel.h"
#include "support/scripted_play.h"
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

// The movement keys, moved in the settings' list: the new key walks the
// player's ant, the old one no longer does, and the next start keeps it.
TEST(KeyBindings, AMovementKeyReboundInTheSettingsWalksTheAnt) {
  testing::TempFolder data;
  const auto walked = [](GameKeys& game, Key key) {
    Object* found = game.engine.scene().find("player", true);
    if (!found) return -1.0f;
    Object& ant = *found;
    const glm::vec3 from = ant.position();
    Input& input = game.engine.scene().system<Input>();
    input.set_key(key, true);
    game.engine.run_for(1.5);
    input.set_key(key, false);
    game.engine.run_for(0.3);
    return glm::length(glm::vec2(ant.position().x - from.x, ant.position().z - from.z));
  };
  {
    GameKeys game(data);
    game.engine.run_for(1.0);  // the ant stands on the ground
    EXPECT_GT(walked(game, Key::w), 0.3f) << "W walks, at first";
    game.panel().open();
    Button* row = game.row_labelled("前进");
    ASSERT_NE(row, nullptr) << "the walk key is in the list";
    EXPECT_EQ(row->object().find_child("Key")->get_component<Text>()->text, "W");
    row->click();
    game.tap_key(Key::i);
    EXPECT_EQ(row->object().find_child("Key")->get_component<Text>()->text, "I");
    game.panel().close();
    game.engine.frame();
    const Text& hint = *game.engine.scene().find("Hint", true)->get_component<Text>();
    EXPECT_EQ(hint.shown_text().rfind("I/A/S/D ", 0), 0u) << "the key hints name the new key: " << hint.shown_text();
    EXPECT_NE(hint.shown_text().find("  F "), std::string::npos) << hint.shown_text();
    EXPECT_LT(walked(game, Key::w), 0.05f) << "W walks no more";
    EXPECT_GT(walked(game, Key::i), 0.3f);
  }
  GameKeys again(data);
  again.engine.run_for(1.0);
  EXPECT_GT(walked(again, Key::i), 0.3f) << "kept for the next start";
}

// The same through the game's own program: preferences that moved the walk
// and turn keys, and a script that presses the new ones, reach the apple.
TEST(KeyBindings, AScriptPressingTheReboundKeysPlaysTheFirstWalk) {
  const nlohmann::json rebound = {{"key.move.forward", "i"}, {"key.move.turn_left", "u"}};
  const testing::ScriptedPlay play =
      testing::play_script("rebound_keys_walk.txt", {.seconds = 10, .preferences = rebound});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  EXPECT_NE(play.first("player bit a piece off"), nullptr) << play.output;
  const testing::ScriptedPlay unbound = testing::play_script("rebound_keys_walk.txt", {.seconds = 10});
  ASSERT_EQ(unbound.exit_code, 0) << unbound.output;
  EXPECT_EQ(unbound.first("player bit a piece off"), nullptr) << "I and U do nothing without the bindings";
}

}  // namespace
}  // namespace fm
