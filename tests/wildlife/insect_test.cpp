#include <gtest/gtest.h>

#include "platform/core/event_log.h"
#include "wildlife/insect_world.h"

namespace fm {
namespace {

using testing::Beetle;
using testing::ColonyWorld;

// An ant that stands and takes it: its brain does not run.
Ant_Brain& still_ant(ColonyWorld& world, glm::vec3 at) {
  Ant_Brain& ant = world.spawn_ant(at);
  ant.is_updating = false;
  return ant;
}

// per_second is the loss the ant suffers from all the insects together: two at 0.1 each make 0.2,
// so the second case shows that drains add up.
struct DrainCase {
  int insects;
  float per_second;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DrainCase; otherwise failures print the raw bytes.
void PrintTo(const DrainCase& c, std::ostream* out) { *out << c.insects << " insects"; }

class Drain : public ::testing::TestWithParam<DrainCase> {};

TEST_P(Drain, InsectsThatTouchAnAntFightItAndEachDrainsATenthOfItsHealthASecond) {
  const DrainCase& c = GetParam();
  ColonyWorld world;
  Ant_Brain& ant = still_ant(world, {200, 0, 200});
  std::vector<Beetle> beetles;
  for (int i = 0; i < c.insects; ++i) {
    // The two spots, x 199.5 and 200.5, lie equally far from the ant: the root of 0.5² + 1.5²,
    // about 1.58, inside the beetle's min_attack_dist of 2.5.
    beetles.push_back(Beetle::make(world, {199.5f + static_cast<float>(i), 0, 201.5f}));
  }
  world.frames(4);  // touch, stop, start of the fight
  for (const Beetle& b : beetles) {
    EXPECT_EQ(b.brain->state, st_attack_enemy);
    EXPECT_EQ(b.brain->current_enemy.get(), &ant.object());
  }
  // Read once the fight is on, so what was lost in the first frames stays out of the sum.
  const float before = ant.health_level;
  // A condition that never holds turns run_until into a plain wait of two seconds.
  world.run_until([] { return false; }, 2.0f);
  EXPECT_NEAR(before - ant.health_level, c.per_second * 2.0f, 0.011f);
  // One entry per insect even after two seconds of draining: the start of the attack is logged,
  // not each bite.
  EXPECT_EQ(event_log(world.scene()).count("insect attacked an ant"), c.insects);
}

INSTANTIATE_TEST_SUITE_P(Insects, Drain, ::testing::Values(DrainCase{1, 0.1f}, DrainCase{2, 0.2f}));

TEST(InsectFight, AtItsReachAnInsectDrainsItsEnemyAndFartherOffItRunsAfterIt) {
  ColonyWorld world;
  Beetle beetle = Beetle::make(world, {200, 0, 200});
  // About 42 m away, so the settling frames cannot start a fight by touch.
  Ant_Brain& ant = still_ant(world, {230, 0, 230});
  world.frames(2);
  Insect_Core& core = beetle.core();
  core.state_attack = 1;
  // The reach includes its limit: 202.5 - 200 is 2.5 without rounding. No frames run from here on,
  // so each change comes from the direct calls.
  ant.object().set_position({200, 0, 202.5f});  // exactly min_attack_dist
  core.perform_attack(&ant.object());
  EXPECT_LT(ant.health_level, 1.0f);
  EXPECT_EQ(beetle.brain->animator->animate_string, "attack");

  const float health = ant.health_level;
  // A tenth of a metre past the reach, the same call must leave health alone and move the body
  // instead.
  ant.object().set_position({200, 0, 202.6f});
  const glm::vec3 from = beetle.body->position();
  core.perform_attack(&ant.object());
  EXPECT_EQ(ant.health_level, health);
  EXPECT_EQ(beetle.brain->animator->animate_string, "run");
  EXPECT_GT(beetle.body->position().z, from.z) << "out on the surface it runs straight at its enemy";
}

TEST(InsectFight, AnAntDrainedToNothingIsKilledAndTheInsectWandersOn) {
  ColonyWorld world;
  Beetle beetle = Beetle::make(world, {200, 0, 200});
  Ant_Brain& ant = still_ant(world, {200, 0, 201.5f});
  world.frames(4);
  // At a tenth a second, 0.05 lasts about half a second, well within the one second allowed below.
  ant.health_level = 0.05f;
  ASSERT_TRUE(world.run_until([&] { return beetle.brain->state == st_walk_around; }, 1.0f));
  EXPECT_LE(ant.health_level, 0.0f);
  EXPECT_EQ(event_log(world.scene()).count("ant killed"), 1);
}

TEST(InsectFight, AnInsectWhoseEnemyIsDestroyedGoesBackToWandering) {
  ColonyWorld world;
  Beetle beetle = Beetle::make(world, {200, 0, 200});
  Ant_Brain& ant = still_ant(world, {200, 0, 201.5f});
  world.frames(4);
  ASSERT_EQ(beetle.brain->state, st_attack_enemy);
  destroy(ant.object());
  world.frames(3);
  EXPECT_EQ(beetle.brain->state, st_walk_around);
}

TEST(InsectFight, ThePlayerTouchingAnInsectThatFightsAnAntBecomesItsEnemyAnotherAntDoesNot) {
  ColonyWorld world;
  Beetle beetle = Beetle::make(world, {200, 0, 200});
  Ant_Brain& first = still_ant(world, {200, 0, 201.5f});
  world.frames(4);
  ASSERT_EQ(beetle.brain->current_enemy.get(), &first.object());
  // The second ant and the player stand at mirrored spots, both about 1.8 m from the beetle, so
  // who touches it decides the outcome, not the distance.
  still_ant(world, {201.5f, 0, 199});
  world.frames(3);
  EXPECT_EQ(beetle.brain->current_enemy.get(), &first.object()) << "busy with an ant, it ignores another";
  Object& player = testing::make_player(world.scene(), {198.5f, 0, 199});
  world.frames(3);
  EXPECT_EQ(beetle.brain->current_enemy.get(), &player);
  EXPECT_EQ(beetle.brain->state, st_attack_enemy);
  EXPECT_EQ(event_log(world.scene()).count("insect attacked the player"), 1);
  // Taken after the switch to the player, since the ant has already lost some health by now.
  const float full = first.health_level;
  const float before = player.get_component<Player_Brain>()->health_level;
  world.run_until([] { return false; }, 2.0f);
  EXPECT_NEAR(before - player.get_component<Player_Brain>()->health_level, 0.2f, 0.011f)
      << "the player loses a tenth of its health a second";
  EXPECT_EQ(first.health_level, full) << "the ant it left is spared";
}

TEST(InsectFight, AFriendlyInsectOrATemplateIgnoresEveryTouch) {
  // Each pass sets exactly one of the two flags, so either must be enough to make the insect
  // ignore the player and the ant, both 1 m away.
  for (const bool friendly : {true, false}) {
    ColonyWorld world;
    Beetle beetle = Beetle::make(world, {200, 0, 200});
    beetle.brain->is_friendly = friendly;
    beetle.brain->is_prefab = !friendly;
    testing::make_player(world.scene(), {200, 0, 201});
    still_ant(world, {201, 0, 200});
    world.frames(4);
    EXPECT_FALSE(beetle.brain->current_enemy) << (friendly ? "friendly" : "template");
  }
}

TEST(InsectDeath, AtATenthBelowNothingTheInsectDiesAndTwoSecondsLaterIsACarcass) {
  ColonyWorld world;
  Beetle beetle = Beetle::make(world, {200, 0, 200});
  world.frames(2);
  beetle.brain->health_level = -0.09f;
  world.run_until([] { return false; }, 1.5f);
  EXPECT_TRUE(beetle.brain->is_updating) << "-0.09 is still alive";

  // Four blows of a tenth from 0.3, as the player's and the ants' blows
  // come: a tenth below nothing, however the floats round.
  beetle.brain->health_level = 0.3f;
  for (int blow = 0; blow < 4; ++blow) beetle.brain->recieve_damage(0.1f);
  ASSERT_TRUE(world.run_until([&] { return !beetle.brain->is_updating; }, 1.1f));
  EXPECT_EQ(beetle.brain->animator->animate_string, "die");
  EXPECT_EQ(event_log(world.scene()).count("insect killed"), 1);
  Ref<Insect_Brain> brain(beetle.brain);
  EXPECT_FALSE(world.run_until([&] { return !brain; }, 1.9f));
  ASSERT_TRUE(world.run_until([&] { return !brain; }, 0.3f));
  EXPECT_TRUE(beetle.carcass->is_carring);
  EXPECT_FLOAT_EQ(beetle.body->get_component<SphereCollider>()->radius, 1.0f);
  EXPECT_FLOAT_EQ(beetle.body->get_component<NavAgent>()->radius, 0.1f);
}

}  // namespace
}  // namespace fm
