#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct Menu {
  testing::TempFolder data;
  Engine engine{testing::game_content_settings(data.path())};
  Menu() {
    engine.load_scene_now(1);
    engine.run_frames(2);
  }
  Object& at(const char* path) {
    Object* found = engine.scene().find(path, true);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  void click(const char* path) {
    Button* button = at(path).get_component<Button>();
    ASSERT_TRUE(button && button->is_shown()) << path << " is not on screen";
    button->click();
    engine.run_frames(1);
  }
};

// Each of the about panel's buttons opens a page of the game's own in the
// panel's place, and its close button brings the panel back.
TEST(InfoPage, TheAboutPanelsButtonsOpenTheGamesOwnPages) {
  const std::pair<const char*, const char*> cases[] = {
      {"Canvas/About/Privacy", "Canvas/Privacy page"},
      {"Canvas/About/Help", "Canvas/Help page"},
      {"Canvas/About/Credits", "Canvas/Credits page"},
  };
  Menu menu;
  menu.click("Canvas/About button");
  for (const auto& [button, page] : cases) {
    menu.click(button);
    EXPECT_TRUE(menu.at(page).is_active_in_hierarchy()) << page;
    EXPECT_FALSE(menu.at("Canvas/About").is_active_in_hierarchy()) << "the page stands in for the panel";
    const std::string body = menu.at((std::string(page) + "/Body").c_str()).get_component<Text>()->text;
    EXPECT_GT(body.size(), 60u);
    EXPECT_EQ(body.find("http"), std::string::npos) << "nothing on a page leads to the web";
    menu.click((std::string(page) + "/Close").c_str());
    EXPECT_FALSE(menu.at(page).is_active_in_hierarchy());
    EXPECT_TRUE(menu.at("Canvas/About").is_active_in_hierarchy());
  }
}

}  // namespace
}  // namespace fm
