// The player's panels in the shipped game scene, worked by their buttons.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/core/layers.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "player/player_brain.h"
#include "support/game_scene.h"

namespace fm {
namespace {

void click(testing::GameScene& game, const char* path) {
  Object* o = game.scene().find(path, true);
  ASSERT_TRUE(o) << path;
  ASSERT_TRUE(o->is_active_in_hierarchy()) << path << " is not on the screen";
  o->get_component<Button>()->click();
  game.engine().run_frames(1);
}

TEST(MarkerPanel, ShowsTheDestinationNewMarkersPointAt) {
  testing::GameScene game(testing::MenuChoice{});
  game.engine().run_frames(10);
  Player_Brain& player = *game.scene().find("player")->get_component<Player_Brain>();
  Dropdown& destination = *game.scene().find("Player screen/Marker panel/Destination", true)->get_component<Dropdown>();
  click(game, "Player screen/Marker settings");
  click(game, "Player screen/Marker panel/Add point");
  destination.set_value(1);  // the player picks "点1"
  ASSERT_EQ(player.current_destination_index, 1);
  click(game, "Player screen/Marker panel/Add point");
  EXPECT_EQ(destination.value, 1) << "still 点1 after another point is added";
  click(game, "Player screen/Marker panel/Close");
  click(game, "Player screen/Marker settings");
  EXPECT_EQ(destination.value, 1) << "and when the panel opens again";
  EXPECT_EQ(destination.options.size(), 3u);
  EXPECT_EQ(player.current_destination_index, 1);
}

TEST(ShowMarkers, TheFirstPressShowsTheMarkersAndTheNextHidesThem) {
  testing::GameScene game(testing::MenuChoice{});
  game.engine().run_frames(10);
  const Camera& camera = *game.scene().find("Cameras/Player camera", true)->get_component<Camera>();
  EXPECT_FALSE(camera.shows_layer(layers::pheromone)) << "hidden until asked for";
  click(game, "Player screen/Show markers");
  EXPECT_TRUE(camera.shows_layer(layers::pheromone));
  click(game, "Player screen/Show markers");
  EXPECT_FALSE(camera.shows_layer(layers::pheromone));
}

}  // namespace
}  // namespace fm
