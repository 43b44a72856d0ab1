#include <gtest/gtest.h>

#include "app/colony_health.h"
#include "colony/colony_world.h"
#include "platform/core/event_log.h"
#include "platform/core/layers.h"
#include "platform/graphics/model_renderer.h"
#include "platform/navigation/nest_fixture.h"

namespace fm {
namespace {

using testing::ColonyWorld;
using testing::NestFixture;

// The order of the members matters: the colony is built first because the nest is made in its
// scene. The false leaves out the flat ground, since the fixture brings its own terrain.
struct NestColony : ::testing::Test {
  ColonyWorld colony{0.05f, 1, false};
  NestFixture nest{colony.scene()};
  // The colony's constructor puts the entrance at its own fixed point, so it is moved to the mouth
  // of this nest before a test spawns an ant.
  NestColony() { colony.colony->nest_entrance->set_position(NestFixture::mouth); }
};

TEST_F(NestColony, AntsInTheNestTravelOnTheMeshAndArriveAtTheirDistance) {
  Ant_Brain& ant = colony.spawn_ant(NestFixture::chamber_a);
  colony.frames(1);
  auto* agent = ant.object().get_component<NavAgent>();
  EXPECT_TRUE(agent->is_on_mesh()) << "put on the mesh as it starts";
  colony.frames(2);
  ant.stop();
  ant.go_to(NestFixture::chamber_b, 2.0f);
  // Collected over the whole trip, because the agent's state at the moment of arrival would not
  // show whether it was used on the way.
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
  // Height is left out: the target is given at y 0, while the ant stands at whatever height the
  // terrain has there.
  glm::vec3 flat = ant.object().position() - there;
  flat.y = 0.0f;
  EXPECT_LE(glm::length(flat), 4.0f + 0.3f) << "on the surface the arrival distance is 4, whatever was asked";
  // Farther off than the 1 m that was asked for, which shows that the request really was
  // overruled.
  EXPECT_GT(glm::length(flat), 1.0f);
}

TEST_F(NestColony, ASurfaceAntHeadingIntoTheNestTakesTheAgentDownTheTunnel) {
  Ant_Brain& ant = colony.spawn_ant(NestFixture::surface);
  colony.frames(3);
  ant.stop();
  ant.go_to(NestFixture::chamber_b, 3.0f);
  EXPECT_TRUE(colony.run_until([&] { return ant.destiantion_list.empty(); }, 90.0f));
  // The target lies in the nest, so the requested 3 m holds here, with 0.2 m of slack, and not the
  // 4 m of the surface.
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
        // Written again before each frame, so that nothing during the run can leave it at another
        // value.
        worker.caste_vgl = 10;
        reached_b |= worker.is_At && glm::distance(worker.object().position(), NestFixture::chamber_b) <= 4.2f;
        return reached_b;
      },
      300.0f);
  EXPECT_TRUE(reached_b);
}

// Out of the nest to a point beyond the mesh and back into the far chamber:
// every frame on the ground, no step longer than a walk, no trip given up.
TEST_F(NestColony, AnAntGoesFromAFarChamberOutBeyondTheMeshAndBackOnTheGround) {
  // Fetched before the ant is spawned, so the figures cover its whole trip.
  ColonyHealth& health = colony_health(colony.scene());
  Ant_Brain& ant = colony.spawn_ant(NestFixture::chamber_b);
  colony.frames(3);
  const glm::vec3 field{26.0f, 0.0f, 64.0f};  // the mesh ends 12 m from the mouth
  ant.stop();
  ant.go_to(field, 1.0f);
  ant.go_to(NestFixture::chamber_b, 3.0f);
  bool reached_field = false;
  ASSERT_TRUE(colony.run_until(
      [&] {
        glm::vec3 flat = ant.object().position() - field;
        flat.y = 0.0f;
        // 4 m is the arrival distance on the surface and 0.3 m is slack. The list stays filled
        // until the second journey ends, so the stop in the field has to be caught on the way.
        reached_field |= glm::length(flat) <= 4.3f;
        return ant.destiantion_list.empty();
      },
      150.0f));
  EXPECT_TRUE(reached_field);
  EXPECT_LE(glm::distance(ant.object().position(), NestFixture::chamber_b), 3.2f);
  const ColonyHealthFigures f = health.figures();
  // At 0.05 s a frame, 0.6 m would be 12 m/s; a longer step would be a jump and not a walk.
  EXPECT_LT(f.max_frame_move, 0.6);
  EXPECT_EQ(f.frames_below_ground, 0);
  EXPECT_EQ(f.stuck_ant_seconds, 0.0);
  EXPECT_EQ(event_log(colony.scene()).count("travel failed"), 0);
}

// Surface walkers keep to the terrain as it rises and falls.
TEST_F(NestColony, ASurfaceWalkerStandsOnTheSlopesItCrosses) {
  colony.frames(1);  // the terrain is made
  const glm::vec3 start_at{4.0f, 0.0f, 66.0f};
  Ant_Brain& ant = colony.spawn_ant({start_at.x, nest.terrain().height_at(start_at), start_at.z});
  colony.frames(2);
  ant.stop();
  ant.go_to({36.0f, 0.0f, 40.0f}, 1.0f);
  // The worst gap between ant and ground is the real check. The rise proves that the way was not
  // level, where even a walker that ignored the terrain would pass.
  float rise = 0.0f, worst = 0.0f;
  const float start = nest.terrain().height_at(ant.object().position());
  ASSERT_TRUE(colony.run_until(
      [&] {
        const glm::vec3 p = ant.object().position();
        worst = std::max(worst, std::abs(p.y - nest.terrain().height_at(p)));
        rise = std::max(rise, std::abs(p.y - start));
        return ant.destiantion_list.empty();
      },
      60.0f));
  EXPECT_GT(rise, 0.3f) << "the way crosses a slope";
  EXPECT_LT(worst, 0.01f);
}

// A trip that cannot arrive ends as failed, and the ant goes on with its
// queue; the content's mistake is told once.
struct FailedTrip {
  const char* name;
  glm::vec3 destination;
};

// NestColony is already a test fixture, so the parameter comes in through WithParamInterface and
// not through TestWithParam, which would bring in a second Test base.
class UnreachableDestinations : public NestColony, public ::testing::WithParamInterface<FailedTrip> {};

TEST_P(UnreachableDestinations, EndTheTripAsFailedAndTheQueueGoesOn) {
  Ant_Brain& ant = colony.spawn_ant(NestFixture::chamber_a);
  colony.frames(3);
  ant.stop();
  ant.go_to(GetParam().destination, 1.0f);
  ant.go_to(NestFixture::chamber_b, 3.0f);
  ASSERT_TRUE(colony.run_until([&] { return ant.destiantion_list.empty(); }, 90.0f));
  // Being in chamber_b shows that the second journey was still carried out after the first one
  // failed.
  EXPECT_LE(glm::distance(ant.object().position(), NestFixture::chamber_b), 3.2f);
  EXPECT_EQ(event_log(colony.scene()).count("travel failed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Nest, UnreachableDestinations,
                         ::testing::Values(FailedTrip{"an island of the mesh", NestFixture::island},
                                           FailedTrip{"outside the world", {500.0f, -80.0f, -400.0f}}),
                         [](const auto& trip) {
                           // Test names may not contain spaces, so "outside the world" becomes
                           // "outsidetheworld".
                           std::string name = trip.param.name;
                           std::erase(name, ' ');
                           return name;
                         });

// An ant on screen stands on the ramp's slope, not on its own capsule.
TEST_F(NestColony, AnAntOnScreenInTheNestTiltsOntoTheRamp) {
  Ant_Brain& ant = colony.spawn_ant(NestFixture::chamber_a);
  ant.object().set_layer(layers::ants);
  Object& body = colony.scene().create("Body", &ant.object());
  auto& renderer = body.add_component<ModelRenderer>();
  colony.frames(3);
  // The body is added after the ant was made, so its renderer has to be handed to the core by
  // hand.
  ant.ant_core->renderer = &renderer;  // the core is made with the ant
  ant.stop();
  ant.go_to(NestFixture::surface, 1.0f);
  float steepest = 0.0f;
  colony.run_until(
      [&] {
        // Marks the body as drawn for the current frame, which is what makes this an ant on
        // screen.
        renderer.mark_drawn(colony.scene().clock().drawn_frame_count());
        const glm::vec3 p = ant.object().position();
        // Only this stretch of the ramp is sampled, so tilts elsewhere on the way do not count.
        if (p.z > 25.0f && p.z < 29.0f) {
          // The tilt is the angle between the ant's up and the world's: an up.y of 0.956 is about
          // 17 degrees. The clamp is needed because rounding can push up.y just past 1, where acos
          // returns NaN.
          steepest = std::max(steepest, glm::degrees(std::acos(std::clamp(ant.object().up().y, -1.0f, 1.0f))));
        }
        return ant.destiantion_list.empty();
      },
      60.0f);
  EXPECT_GT(steepest, 10.0f) << "the ramp falls about 17 degrees";
  EXPECT_LT(steepest, 25.0f);
}

}  // namespace
}  // namespace fm
