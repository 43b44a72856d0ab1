#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "nest/build_initiator.h"
#include "nest/build_panel.h"
#include "nest/chamber.h"
#include "nest/nest_info.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "player/player_brain.h"
#include "player/player_movement.h"
#include "support/game_scene.h"

namespace fm {
namespace {

// A normal game with the player's ant in the food chamber, before the
// build marker that floats at the chamber's far end.
class PlayerAtABuildMarker : public ::testing::Test {
 protected:
  PlayerAtABuildMarker() : game_(testing::MenuChoice{}) {
    game_.engine().run_for(3.2);  // the markers have looked ahead and stay
    player_ = game_.scene().find("player")->get_component<Player_Brain>();
    // Facing +x, the marker a step ahead and above.
    player_->object().set_position({496.3f, 121.3f, -13.0f});
    player_->object().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    game_.engine().run_for(0.3);
  }
  Object& marker() { return *game_.scene().find("Food chamber/Dock_out_1/Build_Starter"); }
  Object& panel() { return *game_.scene().find("Canvas/Build panel", true); }
  bool locked() { return player_->mover && player_->mover->is_stop; }

  testing::GameScene game_;
  Player_Brain* player_ = nullptr;
};

TEST_F(PlayerAtABuildMarker, TurningAwayKeepsTheFocusAndABiteOpensThePanelAndHoldsTheAnt) {
  ASSERT_EQ(player_->focused_object.get(), &marker());
  ASSERT_TRUE(player_->is_mandible_lit());
  player_->object().set_rotation(glm::angleAxis(glm::radians(160.0f), glm::vec3(0, 1, 0)));
  game_.engine().run_for(0.2);
  EXPECT_EQ(player_->focused_object.get(), &marker()) << "70 degrees away, the build site is still the focus";

  player_->mandibel_button_clicked();
  game_.engine().run_for(1.0);
  EXPECT_TRUE(panel().is_active_self());
  EXPECT_TRUE(locked()) << "the ant waits at the site while the panel is open";
  EXPECT_EQ(marker().parent(), game_.scene().find("Food chamber/Dock_out_1")) << "never carried off";
  EXPECT_EQ(marker().get_component<Build_Initiator>()->player.get(), &player_->object());
}

class PanelChoice : public PlayerAtABuildMarker, public ::testing::WithParamInterface<const char*> {};

TEST_P(PanelChoice, ClosingThePanelOrBuildingLetsTheAntGoAgain) {
  ASSERT_EQ(player_->focused_object.get(), &marker());
  const size_t caves = game_.colony().nest_info->chmaber_list.size();
  player_->mandibel_button_clicked();
  game_.engine().frame();
  ASSERT_TRUE(panel().is_active_self());
  game_.scene().find(std::string("Canvas/Build panel/") + GetParam())->get_component<Button>()->click();
  game_.engine().frame();
  EXPECT_FALSE(panel().is_active_self());
  const bool builds = std::string(GetParam()) == "直隧道";
  EXPECT_EQ(locked(), builds) << "the ant digs while the cave is put in place";
  game_.engine().run_for(4.5);
  EXPECT_FALSE(locked());
  ASSERT_EQ(game_.colony().nest_info->chmaber_list.size(), caves + (builds ? 1 : 0));
  if (builds) {
    const Object& tunnel = *game_.colony().nest_info->chmaber_list.back();
    EXPECT_FALSE(tunnel.get_component<Chamber>()->is_active) << "closed until dug in a normal game";
  }
}

INSTANTIATE_TEST_SUITE_P(CloseOrTunnel, PanelChoice, ::testing::Values("关闭", "直隧道"));

}  // namespace
}  // namespace fm
