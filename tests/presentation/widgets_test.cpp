#include <gtest/gtest.h>

#include <filesystem>

#include "gameflow/data_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/graphics/model_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/color_changer.h"
#include "presentation/mesh_update.h"
#include "presentation/online_link.h"
#include "presentation/slider_change.h"
#include "presentation/ui_manager.h"
#include "publisher/advert_sink.h"
#include "support/test_world.h"

namespace fm {
namespace {

TEST(SliderCaption, RoundsToTheNearestWholeNumberAndHalvesToEven) {
  const struct {
    float value;
    const char* caption;
  } cases[] = {
      {2.5f, "半径为: 2"}, {3.5f, "半径为: 4"}, {2.49f, "半径为: 2"}, {7.0f, "半径为: 7"}, {0.5f, "半径为: 0"}};
  for (const auto& c : cases) EXPECT_EQ(Slider_Change::caption(c.value), c.caption) << c.value;
}

TEST(OnlineLink, OnlyHttpAndHttpsAddressesAreKept) {
  testing::TestWorld world;
  const struct {
    const char* url;
    bool kept;
  } cases[] = {{"https://example.org/privacy", true}, {"http://example.org", true}, {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},        {"httpsevil://x", false},     {"https://", false}};
  for (const auto& c : cases) {
    Object& button = world.scene().create("Link");
    Object& label = world.scene().create("Label", &button);
    Text& text = label.add_component<Text>();
    OnlineLink& link = button.add_component<OnlineLink>();
    link.url = c.url;
    world.frames(1);
    EXPECT_EQ(link.url.empty(), !c.kept) << c.url;
    EXPECT_EQ(text.text, c.kept ? c.url : "") << "the label shows what would open";
  }
}

TEST(ColorChanger, PressedTwiceShowsItsDefaultColourAgain) {
  testing::TestWorld world;
  Object& button = world.scene().create("Toggle");
  Image& image = button.add_component<Image>();
  // Set before the changer is added, because the colour the image has at the start is the default
  // that the second press brings back.
  image.color = {0.2f, 0.3f, 0.4f, 1.0f};
  Color_Changer& changer = button.add_component<Color_Changer>();
  world.frames(1);
  changer.clicked();
  EXPECT_EQ(image.color, changer.selcted_color);
  changer.clicked();
  EXPECT_EQ(image.color, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
}

TEST(MeshUpdate, DrawnAtSixMetresFromThePlayerAndHiddenBeyond) {
  testing::TestWorld world;
  // The marker gets no pointer to the player, so the name "player" is what links them.
  Object& player = world.scene().create("player");
  Object& mesh = world.scene().create("Marker");
  ModelRenderer& renderer = mesh.add_component<ModelRenderer>();
  mesh.add_component<mesh_update>();
  player.set_position({0, 0, 0});
  // The limit itself still counts as near: 6.0 is drawn and 6.01 is hidden.
  mesh.set_position({6.0f, 0, 0});
  world.frames(1);
  EXPECT_TRUE(renderer.enabled);
  mesh.set_position({6.01f, 0, 0});
  world.frames(1);
  EXPECT_FALSE(renderer.enabled);
}

// The menu layer over three screens, with the game's build list to
// return to the menu by.
struct MenuLayer {
  testing::TempFolder data;
  Engine engine{testing::game_content_settings(data.path(), 0.02f)};
  UI_Manager* manager = nullptr;
  Canvas *player = nullptr, *nest = nullptr, *settings = nullptr;
  Object* dialog = nullptr;
  AdvertSink* adverts = nullptr;

  MenuLayer() {
    Scene& scene = engine.scene();
    player = &scene.create("Player UI").add_component<Canvas>();
    nest = &scene.create("Nest UI").add_component<Canvas>();
    settings = &scene.create("Settings UI").add_component<Canvas>();
    dialog = &scene.create("Save dialog");
    adverts = &scene.create("Publisher").add_component<AdvertSink>();
    manager = &scene.create("UI").add_component<UI_Manager>();
    manager->player_ui = player;
    manager->nest_ui = nest;
    manager->settings_ui = settings;
    manager->save_dialog = dialog;
    engine.run_frames(1);
  }
};

TEST(UiManager, StartsOnThePlayersScreenAndTogglingTwiceComesBack) {
  MenuLayer layer;
  EXPECT_TRUE(layer.player->enabled);
  EXPECT_FALSE(layer.nest->enabled);
  EXPECT_FALSE(layer.settings->enabled);
  EXPECT_FALSE(layer.dialog->is_active_self());
  layer.manager->change_ui();
  EXPECT_FALSE(layer.player->enabled);
  EXPECT_TRUE(layer.nest->enabled);
  layer.manager->change_ui();
  EXPECT_TRUE(layer.player->enabled);
  EXPECT_FALSE(layer.nest->enabled);
  layer.manager->show_settings_ui();
  EXPECT_TRUE(layer.settings->enabled);
  // Two change_ui calls and one show_settings_ui make 3, so showing the player's screen at the
  // start is not counted.
  EXPECT_EQ(layer.adverts->requests(), 3) << "every switch notifies the publisher layer, which shows nothing";
}

TEST(SaveDialog, BothWaysOutReturnToTheMainMenu) {
  // A fresh MenuLayer for each answer, since the first way out has already changed the scene.
  for (const bool save : {true, false}) {
    MenuLayer layer;
    Data_Manager& writer = layer.engine.scene().create("Saves").add_component<Data_Manager>();
    writer.save_game_path = (std::filesystem::path(layer.data.path()) / "蚁巢").string();
    // The manager takes the object that carries the Data_Manager, not the component.
    layer.manager->data = &writer.object();
    if (save) {
      layer.manager->save_yes();
    } else {
      layer.manager->save_no();
    }
    // The change of scene is checked only after a frame has run.
    layer.engine.run_frames(1);
    EXPECT_EQ(layer.engine.scene_index(), UI_Manager::menu_scene) << (save ? "save" : "leave without saving");
  }
}

TEST(SaveDialog, AFailedSaveKeepsThePlayerInTheGame) {
  MenuLayer layer;
  Data_Manager& writer = layer.engine.scene().create("Saves").add_component<Data_Manager>();
  writer.save_game_path = "../outside";
  layer.manager->data = &writer.object();
  layer.manager->save_yes();
  layer.engine.run_frames(1);
  EXPECT_NE(layer.engine.scene_index(), UI_Manager::menu_scene)
      << "leaving would lose the world the player meant to keep";
}

}  // namespace
}  // namespace fm
