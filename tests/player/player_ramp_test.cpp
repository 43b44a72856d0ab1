// Steering up a ramp: the ant keeps to the ground as it climbs, so it
// turns as fast as on the flat.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/mesh_collider.h"
#include "player_world.h"
#include "support/game_scene.h"

namespace fm {
namespace {

using testing::PlayerWorld;

float heading_of(const Object& o) { return glm::degrees(std::atan2(o.forward().x, o.forward().z)); }

class UpARamp : public ::testing::TestWithParam<float> {};

TEST_P(UpARamp, TheAntStaysOnItAndTurnsAsOnTheFlat) {
  PlayerWorld w;
  const glm::vec3 foot = w.player->position() + glm::vec3(0.0f, 0.0f, 1.0f);
  const float rise = std::tan(glm::radians(GetParam()));
  Object& ramp = w.scene().create("Ramp");
  ramp.tag = "environment";
  ramp.add_component<MeshCollider>().set_mesh(
      {foot + glm::vec3(-30, -0.2f, 0), foot + glm::vec3(30, -0.2f, 0), foot + glm::vec3(30, 30 * rise - 0.2f, 30),
       foot + glm::vec3(-30, 30 * rise - 0.2f, 30)},
      {0, 3, 2, 0, 2, 1});
  w.frames(1);
  Input& input = w.scene().system<Input>();
  input.set_key(Key::w, true);
  w.seconds(1.0f);  // onto the ramp, the body tilted onto it
  ASSERT_GT(w.player->position().y, foot.y + 0.5f) << "climbing";
  input.set_key(Key::d, true);
  const CharacterMover& mover = *w.player->get_component<CharacterMover>();
  int grounded = 0;
  float turned = 0.0f;
  float before = heading_of(*w.player);
  for (int i = 0; i < 25; ++i) {
    w.frames(1);
    grounded += mover.is_grounded() ? 1 : 0;
    const float now = heading_of(*w.player);
    turned += std::remainder(now - before, 360.0f);
    before = now;
  }
  input.set_key(Key::d, false);
  input.set_key(Key::w, false);
  EXPECT_GE(grounded, 23) << "of 25 steps on the ground";
  EXPECT_GT(turned / 0.5f, 140.0f) << "degrees a second; 165 on the flat";
}

INSTANTIATE_TEST_SUITE_P(Slopes, UpARamp, ::testing::Values(15.0f, 26.0f, 40.0f));

// The ramp from the nest mouth up round its bend to the queen chamber, in
// the shipped game: walked up with a turn held.
TEST(TheEntranceRamp, IsWalkedUpOnTheGroundAndTurnedOnAsOnTheFlat) {
  testing::GameScene game;
  Engine& engine = game.engine();
  engine.run_for(2.0f);
  Object& player = *game.scene().find("player");
  player.set_position_and_rotation({481.5f, 114.9f, 12.0f}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  Input& input = game.scene().system<Input>();
  input.set_key(Key::w, true);
  engine.run_for(0.6f);
  const float start_y = player.position().y;
  input.set_key(Key::a, true);
  const CharacterMover& mover = *player.get_component<CharacterMover>();
  int grounded = 0;
  float turned = 0.0f;
  float before = heading_of(player);
  for (int i = 0; i < 25; ++i) {
    engine.run_frames(1);
    grounded += mover.is_grounded() ? 1 : 0;
    const float now = heading_of(player);
    turned += std::remainder(now - before, 360.0f);
    before = now;
  }
  input.set_key(Key::a, false);
  input.set_key(Key::w, false);
  EXPECT_GT(player.position().y, start_y + 0.3f) << "up the ramp";
  EXPECT_GE(grounded, 23) << "of 25 steps on the ground";
  EXPECT_GT(-turned / 0.5f, 140.0f) << "degrees a second to the left; 165 on the flat";
}

}  // namespace
}  // namespace fm
