/*
 * Pins down what one blow costs both sides and what ends a fight. The table of cases calls
 * perform_attack straight on the ant's core, so distance and energy are exact, while the last test
 * queues an attack and lets frames run.
 */
#include <gtest/gtest.h>

#include "colony/colony_world.h"
#include "wildlife/insect_brain.h"

namespace fm {
namespace {

using testing::ColonyWorld;

struct BlowCase {
  float distance;
  float energy;
  float damage;        // health the enemy loses
  float energy_after;  // the ant's
};

void PrintTo(const BlowCase& c, std::ostream* out) { *out << c.distance << " m at energy " << c.energy; }

class Blow : public ::testing::TestWithParam<BlowCase> {};

TEST_P(Blow, DamageGrowsWithDistanceAndTiredAntsRecoverInstead) {
  const BlowCase& c = GetParam();
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  Object& beetle = colony.scene().create("Beetle");
  beetle.set_position({200, 0, 200 + c.distance});
  auto& insect = beetle.add_component<Insect_Brain>();
  colony.frames(1);
  AntCore& core = *ant.ant_core;
  core.state_attack = 1;  // engaged
  // Makes a blow due at once; afterwards the timer must hold a new pause of 2 to 5 s.
  core.beat_timer = 0.0f;
  ant.enegy_level = c.energy;
  core.perform_attack(&beetle);
  EXPECT_NEAR(1.0f - insect.health_level, c.damage, 1e-5f);
  EXPECT_NEAR(ant.enegy_level, c.energy_after, 1e-5f);
  EXPECT_GE(core.beat_timer, 2.0f);
  EXPECT_LE(core.beat_timer, 5.0f);
  EXPECT_FALSE(core.enemy_is_defeted);
}

// Damage is 0.005 per metre: 20 m gives 0.1 and 10 m gives 0.05. A blow costs 0.2 energy, but at
// 0.45 or 0.1 the ant gains 0.2 and does no harm.
INSTANTIATE_TEST_SUITE_P(Blows, Blow,
                         ::testing::Values(BlowCase{20.0f, 1.0f, 0.1f, 0.8f}, BlowCase{10.0f, 1.0f, 0.05f, 0.8f},
                                           BlowCase{0.0f, 1.0f, 0.0f, 0.8f}, BlowCase{10.0f, 0.45f, 0.0f, 0.65f},
                                           BlowCase{10.0f, 0.1f, 0.0f, 0.3f}));

TEST(Fight, EndsWhenTheEnemyIsGoneOrItsBrainIsOff) {
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  Object& beetle = colony.scene().create("Beetle");
  beetle.set_position({200, 0, 205});
  auto& insect = beetle.add_component<Insect_Brain>();
  colony.frames(3);
  ant.stop();
  ant.attack_enemy(&beetle);
  ant.Sleep(100.0f);
  // The condition never holds, so this simply runs 20 s.
  colony.run_until([] { return false; }, 20.0f);
  EXPECT_EQ(ant.state, st_attack_enemy);
  EXPECT_LT(insect.health_level, 1.0f) << "blows landed";
  insect.enabled = false;
  colony.frames(2);
  EXPECT_EQ(ant.state, st_sleep);
}

}  // namespace
}  // namespace fm
