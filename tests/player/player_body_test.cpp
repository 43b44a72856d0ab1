// What the player's ant can do with each body, and what it cannot do once
// it is dead.
#include <gtest/gtest.h>

#include <vector>

#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/physics/character_mover.h"
#include "player_world.h"

namespace fm {
namespace {

using testing::PlayerWorld;

struct WingCase {
  std::vector<int> bodies;  // chosen in this order, the last one flies
  const char* beating;      // the wings that beat in the air
  const char* still;        // the wings that do not
};
void PrintTo(const WingCase& c, std::ostream* out) { *out << c.beating << " after " << c.bodies.size() << " bodies"; }
class WingsInFlight : public ::testing::TestWithParam<WingCase> {};

TEST_P(WingsInFlight, AreTheShownBodysAndFoldOnLanding) {
  PlayerWorld w;
  for (int body : GetParam().bodies) w.brain->set_player_character(body);
  Animator& beating = *w.player->find_child(GetParam().beating)->get_component<Animator>();
  Animator& still = *w.player->find_child(GetParam().still)->get_component<Animator>();
  w.brain->fly_button_clicked();
  w.seconds(0.4f);
  EXPECT_TRUE(beating.get_bool("fly"));
  EXPECT_GT(beating.weight("fly"), 0.5f) << "the pose follows";
  EXPECT_FALSE(still.get_bool("fly"));
  w.seconds(4.0f);
  ASSERT_TRUE(w.player->get_component<CharacterMover>()->is_grounded());
  EXPECT_FALSE(beating.get_bool("fly")) << "folded on the ground";
  EXPECT_TRUE(beating.get_bool("idle"));
}

INSTANTIATE_TEST_SUITE_P(Bodies, WingsInFlight,
                         ::testing::Values(WingCase{{2}, "Male body/Wings", "Queen body/Wings"},
                                           WingCase{{3}, "Queen body/Wings", "Male body/Wings"},
                                           WingCase{{3, 2}, "Male body/Wings", "Queen body/Wings"}));

TEST(PlayerBodies, AWorkerThatOnceFlewAsAMaleOnlyJumps) {
  PlayerWorld w;
  w.brain->set_player_character(2);
  w.brain->fly_button_clicked();
  w.seconds(4.0f);
  w.brain->set_player_character(0);
  const float ground = w.player->position().y;
  Input& input = w.scene().system<Input>();
  input.set_key(Key::space, true);
  float highest = ground;
  for (int i = 0; i < 100; ++i) {
    w.frames(1);
    highest = std::max(highest, w.player->position().y);
  }
  input.set_key(Key::space, false);
  EXPECT_FALSE(w.movement->is_flying);
  EXPECT_LT(highest - ground, 10.0f) << "a held jump on the surface lifts about 8 m, a flight climbs on";
}

TEST(PlayerDeath, ADeadAntNeitherBitesNorWalksUntilItRespawns) {
  PlayerWorld w;
  w.brain->die();
  ASSERT_TRUE(w.death->is_active_self());
  w.brain->mandibel_button_clicked();
  w.seconds(1.5f);
  EXPECT_TRUE(w.movement->is_stop) << "no bite frees a dead ant";
  const glm::vec3 before = w.player->position();
  Input& input = w.scene().system<Input>();
  input.set_key(Key::w, true);
  w.seconds(1.0f);
  EXPECT_LT(glm::distance(w.player->position(), before), 0.05f);

  w.brain->die_button_clicked();
  w.seconds(2.2f);
  EXPECT_FALSE(w.movement->is_stop) << "respawned";
  const glm::vec3 respawned = w.player->position();
  w.seconds(1.0f);
  input.set_key(Key::w, false);
  EXPECT_GT(glm::distance(w.player->position(), respawned), 3.0f) << "and walks again";
}

}  // namespace
}  // namespace fm
