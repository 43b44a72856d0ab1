#include <gtest/gtest.h>

#include "colony/colony_world.h"
#include "navigation/nest_fixture.h"

namespace fm {
namespace {

using testing::ColonyWorld;
using testing::NestFixture;

struct NestColony : ::testing::Test {
  ColonyWorld colony{0.05f, 1, false};
  NestFixture nest{colony.scene()};
};

TEST_F(NestColony, AntsInTheNestTravelOnTheMeshAndArriveAtTheirDistance) {
  Ant_Brain& ant = colony.spawn_ant(NestFixture::chamber_a);
  colony.frames(1);
  auto* agent = ant.object().get_component<NavAgent>();
  EXPECT_TRUE(agent->is_on_mesh()) << "put on the mesh as it starts";
  colony.frames(2);
  ant.stop();
  ant.go_to(NestFixture::chamber_b, 2.0f);
  bool used_agent = false;
  ASSERT_TRUE(colony.run_until(
      [&] {
        used_agent |= agent->enabled && agent->has_destination();
        return ant.destiantion_list.empty();
      },
      60.0f));
  EXPECT_TRUE(used_agent);
  EXPECT_LE(glm::distance(ant.object().position(), NestFixture::chamber_b), 2.0f + 0.2f);
}

TEST_F(NestColony, SurfaceJourneysWalkStraightWithoutTheAgent) {
  Ant_Brain& ant = colony.spawn_ant(NestFixture::surface);
  colony.frames(3);
  auto* agent = ant.object().get_component<NavAgent>();
  ant.stop();
  const glm::vec3 there{30, 0, 60};
  ant.go_to(there, 1.0f);
  colony.frames(2);  // the frame of st_stop, which switches the agent on, and the journey's first
  bool used_agent = false;
  ASSERT_TRUE(colony.run_until(
      [&] {
        used_agent |= agent->enabled;
        return ant.destiantion_list.empty();
      },
      60.0f));
  EXPECT_FALSE(used_agent);
  glm::vec3 flat = ant.object().position() - there;
  flat.y = 0.0f;
  EXPECT_LE(glm::length(flat), 4.0f + 0.3f) << "on the surface the arrival distance is 4, whatever was asked";
  EXPECT_GT(glm::length(flat), 1.0f);
}

TEST_F(NestColony, ASurfaceAntHeadingIntoTheNestTakesTheAgentDownTheTunnel) {
  Ant_Brain& ant = colony.spawn_ant(NestFixture::surface);
  colony.frames(3);
  ant.stop();
  ant.go_to(NestFixture::chamber_b, 3.0f);
  EXPECT_TRUE(colony.run_until([&] { return ant.destiantion_list.empty(); }, 90.0f));
  EXPECT_LE(glm::distance(ant.object().position(), NestFixture::chamber_b), 3.2f);
}

TEST_F(NestColony, NestWorkersWanderBetweenChamberPoints) {
  colony.colony->nest_chambers = {NestFixture::chamber_a, NestFixture::chamber_b};
  Ant_Brain& worker = colony.spawn_ant(NestFixture::chamber_a, caste_nest_worker);
  // Routine nest workers mostly sleep between walks; keep this one walking.
  worker.object().get_component<Ant_Behaviour>()->first_timer = false;
  worker.caste_vgl = 10;
  bool reached_b = false;
  colony.run_until(
      [&] {
        worker.caste_vgl = 10;
        reached_b |= worker.is_At && glm::distance(worker.object().position(), NestFixture::chamber_b) <= 4.2f;
        return reached_b;
      },
      300.0f);
  EXPECT_TRUE(reached_b);
}

}  // namespace
}  // namespace fm
