#include <gtest/gtest.h>

#include <filesystem>

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "presentation/pause_menu.h"
#include "presentation/performance_manager.h"
#include "presentation/ui_manager.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game scene as the player meets it, on a data folder that a second
// game started afterwards reads again.
struct GameScreens {
  Engine engine;
  Scene& scene;
  PauseMenu* pause = nullptr;
  Performance_manager* settings = nullptr;

  explicit GameScreens(const std::filesystem::path& data)
      : engine(testing::game_content_settings(data, 0.02f)), scene(engine.scene()) {
    engine.load_scene_now(2);
    engine.run_frames(2);
    pause = scene.find_component<PauseMenu>();
    settings = scene.find_component<Performance_manager>();
  }
  bool shown(const char* canvas) { return scene.find(canvas, true)->get_component<Canvas>()->enabled; }
  Slider& slider(const char* name) {
    return *scene.find(std::string("Settings screen/") + name)->get_component<Slider>();
  }
  float far_clip() { return scene.find("Cameras/Player camera")->get_component<Camera>()->far_clip; }
};

TEST(SettingsInTheGame, ThePauseMenuOpensThemAndWhatIsAppliedIsThereAfterARestart) {
  testing::TempFolder data;
  {
    GameScreens game(data.path());
    ASSERT_NE(game.pause, nullptr);
    ASSERT_NE(game.settings, nullptr);
    EXPECT_TRUE(game.shown("Player screen"));
    EXPECT_FALSE(game.shown("Settings screen"));
    game.pause->pause();
    game.pause->show_settings();
    game.engine.run_frames(1);
    EXPECT_TRUE(game.shown("Settings screen"));
    EXPECT_FALSE(game.shown("Player screen"));
    EXPECT_FALSE(game.scene.find("Pause/Panel", true)->is_active_self()) << "the pause panel steps aside";
    game.settings->quality_ultra();
    EXPECT_EQ(game.slider("View distance").value, 200.0f);
    EXPECT_EQ(game.far_clip(), 50.0f) << "a preset only moves the sliders";
    game.settings->set_settings();
    EXPECT_EQ(game.far_clip(), 200.0f);
    EXPECT_EQ(game.engine.quality_level(), 5);
    game.pause->close_settings();
    game.engine.run_frames(1);
    EXPECT_FALSE(game.shown("Player screen")) << "the pause is a screen of its own";
    EXPECT_FALSE(game.shown("Settings screen"));
    EXPECT_TRUE(game.scene.find("Pause/Panel", true)->is_active_self()) << "back on the pause panel, still paused";
    EXPECT_TRUE(game.pause->is_paused());
  }
  GameScreens again(data.path());
  EXPECT_EQ(again.slider("View distance").value, 200.0f);
  EXPECT_EQ(again.slider("Tree distance").value, 100.0f);
  EXPECT_EQ(again.far_clip(), 200.0f);
  EXPECT_EQ(again.engine.quality_level(), 5);
}

TEST(SettingsInTheGame, TheNestButtonSwapsThePlayersScreenForTheNestViewAndBack) {
  testing::TempFolder data;
  GameScreens game(data.path());
  // Fetched once and kept, because the same object is switched on and off below. The flag lets the
  // lookup find it while it is inactive.
  Object& nest_camera = *game.scene.find("Nest Camera", true);
  EXPECT_FALSE(game.shown("Nest screen"));
  game.scene.find("Menu layer")->get_component<UI_Manager>()->change_ui();
  game.engine.run_frames(1);
  EXPECT_TRUE(game.shown("Nest screen"));
  EXPECT_FALSE(game.shown("Player screen"));
  EXPECT_TRUE(nest_camera.is_active_self());
  // The same call leads back, so change_ui is a toggle, and an odd number of calls leaves the nest
  // view showing.
  game.scene.find("Menu layer")->get_component<UI_Manager>()->change_ui();
  game.engine.run_frames(1);
  EXPECT_TRUE(game.shown("Player screen"));
  EXPECT_FALSE(nest_camera.is_active_self());
}

TEST(SettingsInTheGame, TheColonyButtonOpensTheOverviewFilledAndClosesIt) {
  testing::TempFolder data;
  GameScreens game(data.path());
  game.engine.run_for(1.5);  // the generator has made the colony
  Object& overview = *game.scene.find("Colony overview/Overview", true);
  Button& toggle = *game.scene.find("Colony overview/Toggle")->get_component<Button>();
  EXPECT_FALSE(overview.is_active_self()) << "the overview starts closed";
  toggle.click();
  EXPECT_TRUE(overview.is_active_self());
  // This lookup goes without the flag for inactive objects, so it belongs after the click that
  // opens the overview.
  const std::string& ants = game.scene.find("Colony overview/Overview/Count ants")->get_component<Text>()->text;
  // The size of the generated colony is not fixed here, so only the ending and a count other than
  // zero are checked.
  EXPECT_TRUE(ants.ends_with(" 蚂蚁")) << ants;
  EXPECT_NE(ants, "0 蚂蚁");
  toggle.click();
  EXPECT_FALSE(overview.is_active_self());
}

}  // namespace
}  // namespace fm
