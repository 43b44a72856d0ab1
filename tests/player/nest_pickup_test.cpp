// Picking a piece up in the food chamber of the shipped game, with the
// colony's nest workers about, from every side.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "colony/ant_colony.h"
#include "platform/content/template_library.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "player/player_brain.h"
#include "support/game_scene.h"

namespace fm {
namespace {

class PickingUpInTheFoodChamber : public ::testing::TestWithParam<int> {};

TEST_P(PickingUpInTheFoodChamber, TakesThePieceTheAntWalksUpTo) {
  testing::GameScene game;  // the headless world: fifty nest workers
  Engine& engine = game.engine();
  engine.run_for(20.0f);  // the colony is founded and its workers walk about
  Object& player = *game.scene().find("player");
  Player_Brain& brain = *player.get_component<Player_Brain>();
  const glm::vec3 piece_at = game.colony().food_chamber->position();
  const float heading = glm::radians(30.0f * static_cast<float>(GetParam()));
  const glm::vec3 facing{std::sin(heading), 0.0f, std::cos(heading)};
  player.set_position_and_rotation(piece_at - facing * 3.0f + glm::vec3(0.0f, 0.3f, 0.0f),
                                   glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f)));
  Object& piece = game.scene().instantiate(*engine.templates().get("apple_piece"), piece_at + glm::vec3(0, 0.3f, 0),
                                           glm::quat(1, 0, 0, 0));
  engine.run_for(0.5f);
  Input& input = game.scene().system<Input>();
  input.set_key(Key::w, true);
  for (int i = 0; i < 150 && !brain.is_mandible_lit(); ++i) engine.run_frames(1);
  input.set_key(Key::w, false);
  ASSERT_TRUE(brain.is_mandible_lit()) << "walking up to the piece lights the mandibles";
  brain.mandibel_button_clicked();
  engine.run_for(0.6f);
  EXPECT_EQ(brain.current_object_in_mandibuala.get(), &piece);
}

INSTANTIATE_TEST_SUITE_P(TwelveHeadings, PickingUpInTheFoodChamber, ::testing::Range(0, 12));

}  // namespace
}  // namespace fm
