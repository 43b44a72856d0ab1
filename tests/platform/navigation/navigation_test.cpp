#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nest_fixture.h"
#include "support/test_world.h"

namespace fm {
namespace {

using testing::NestFixture;

float flat_distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

NavAgent& make_ant(Scene& scene, const glm::vec3& at, const std::string& name = "Ant") {
  Object& ant = scene.create(name);
  ant.set_position(at);
  NavAgent& agent = ant.add_component<NavAgent>();
  agent.speed = 4.0f;
  return agent;
}

// Frames until the agent stands within `near` of `goal`, or `limit` frames.
int walk_until(testing::TestWorld& world, NavAgent& agent, const glm::vec3& goal, float near, int limit,
               bool* passed_a = nullptr) {
  for (int frame = 0; frame < limit; ++frame) {
    world.frames(1);
    const glm::vec3 p = agent.object().position();
    if (passed_a && flat_distance(p, NestFixture::chamber_a) < 4.0f && p.y < -1.5f) *passed_a = true;
    if (glm::length(p - goal) < near) return frame;
  }
  return -1;
}

TEST(Navigation, AgentWalksFromTheSurfaceThroughTheTunnelIntoTheFarChamber) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  NestFixture nest(scene);
  NavAgent& agent = make_ant(scene, NestFixture::surface + glm::vec3(0, 0.5f, 0));
  world.frames(1);
  ASSERT_TRUE(agent.is_on_mesh());
  const float ground = scene.find("Terrain")->get_component<Terrain>()->height_at(NestFixture::surface);
  EXPECT_NEAR(agent.object().position().y, ground, 0.2f) << "snapped down onto the ground";
  EXPECT_GT(navigation(scene).tile_count(), 4u);

  ASSERT_TRUE(agent.set_destination(NestFixture::chamber_b));
  EXPECT_EQ(agent.path_status(), PathStatus::complete);
  world.frames(1);
  const glm::vec3 corner = agent.steering_target();
  EXPECT_LT(flat_distance(corner, {20, 0, 26.5f}), 4.0f)
      << "first heads down the mouth: " << corner.x << ", " << corner.z;
  EXPECT_GT(glm::dot(agent.object().forward(), glm::vec3(0, 0, -1)), 0.8f) << "faces the way it walks";

  bool passed_a = false;
  EXPECT_GE(walk_until(world, agent, NestFixture::chamber_b, 0.5f, 1500, &passed_a), 0);
  EXPECT_TRUE(passed_a) << "the way leads through chamber A";
  EXPECT_NEAR(agent.object().up().y, 1.0f, 1e-3f);
}

TEST(Navigation, EnablingSnapsToTheMeshWithinTheLimitOrSaysItIsOff) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  NestFixture nest(scene);
  NavAgent& above = make_ant(scene, NestFixture::chamber_a + glm::vec3(0.5f, 3, 0), "Above");
  NavAgent& far = make_ant(scene, {100, 0, 100}, "Far");
  Log::instance().clear_recent();
  world.frames(1);
  EXPECT_TRUE(above.is_on_mesh());
  EXPECT_NEAR(above.object().position().y, -2.0f, 0.15f);
  EXPECT_NEAR(above.object().position().x, 20.5f, 0.05f);
  EXPECT_FALSE(far.is_on_mesh());
  EXPECT_TRUE(Log::instance().saw(LogLevel::warning, "'Far' is not within 5 m of the navigation mesh"));
  EXPECT_FALSE(far.set_destination(NestFixture::chamber_a)) << "an agent off the mesh goes nowhere";
  EXPECT_EQ(far.object().position(), glm::vec3(100, 0, 100));

  // Disabled, moved by hand and enabled again: it is found there.
  far.enabled = false;
  world.frames(1);
  far.object().set_position(NestFixture::chamber_b + glm::vec3(0, 1, 0));
  far.enabled = true;
  world.frames(1);
  EXPECT_TRUE(far.is_on_mesh());
  EXPECT_NEAR(far.object().position().y, -2.0f, 0.15f);
}

TEST(Navigation, UnreachableAndMissingDestinationsEndCleanly) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  NestFixture nest(scene);
  NavAgent& agent = make_ant(scene, NestFixture::chamber_b);
  world.frames(1);
  EXPECT_FALSE(agent.set_destination({500, 50, 500})) << "no mesh there";
  EXPECT_FALSE(agent.has_destination());
  ASSERT_TRUE(agent.set_destination(NestFixture::island));
  EXPECT_EQ(agent.path_status(), PathStatus::partial);
  world.frames(400);
  EXPECT_GT(flat_distance(agent.object().position(), NestFixture::island), 20.0f) << "it cannot get there";
  EXPECT_EQ(navigation(scene).find_path(NestFixture::chamber_b, NestFixture::island), PathStatus::partial);
  EXPECT_EQ(navigation(scene).find_path({0, 100, 0}, NestFixture::island), PathStatus::none);
}

TEST(Navigation, StoppedAgentHoldsAndGoesOnWhenReleased) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  NestFixture nest(scene);
  NavAgent& agent = make_ant(scene, NestFixture::chamber_a);
  world.frames(1);
  ASSERT_TRUE(agent.set_destination(NestFixture::chamber_b));
  world.frames(30);
  agent.set_stopped(true);
  world.frames(30);
  const glm::vec3 held = agent.object().position();
  world.frames(30);
  EXPECT_LT(glm::length(agent.object().position() - held), 0.05f);
  EXPECT_TRUE(agent.is_stopped());
  agent.set_stopped(false);
  EXPECT_GE(walk_until(world, agent, NestFixture::chamber_b, 0.5f, 1000), 0);
}

// As a travelling nest ant does: resume and set the destination every
// frame. Asking again for the same place keeps the walk going; a new place
// turns the agent round; a refused one changes nothing.
TEST(Navigation, DestinationAskedForEveryFrameKeepsTheWalkAndANewOneTurnsItRound) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  NestFixture nest(scene);
  NavAgent& agent = make_ant(scene, NestFixture::chamber_a);
  world.frames(1);
  const auto walk_asking = [&](const glm::vec3& goal, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      agent.set_stopped(false);
      if (!agent.set_destination(goal)) return -2;
      world.frames(1);
      if (flat_distance(agent.object().position(), goal) < 0.5f) return frame;
    }
    return -1;
  };
  EXPECT_EQ(walk_asking(NestFixture::chamber_b, 60), -1) << "still on the way";
  EXPECT_GT(flat_distance(agent.object().position(), NestFixture::chamber_a), 2.0f) << "but well under way";
  EXPECT_EQ(agent.path_status(), PathStatus::complete);
  EXPECT_FALSE(agent.set_destination({500, 50, 500})) << "no mesh there";
  EXPECT_EQ(agent.destination(), NestFixture::chamber_b) << "a refused destination leaves the old one";
  EXPECT_GE(walk_asking(NestFixture::surface, 1500), 0) << "turned round and went up to the surface";
  EXPECT_GE(walk_asking(NestFixture::island, 1), -1);
  EXPECT_EQ(agent.path_status(), PathStatus::partial) << "a new destination is planned again";
  agent.set_stopped(true);
  ASSERT_TRUE(agent.set_destination(NestFixture::island));
  world.frames(20);
  const glm::vec3 held = agent.object().position();
  ASSERT_TRUE(agent.set_destination(NestFixture::island));
  world.frames(20);
  EXPECT_LT(glm::length(agent.object().position() - held), 0.05f) << "asking again does not release a stopped agent";
}

TEST(Navigation, ACaveJoinsTheMeshThroughItsLinkAndLeavesItWhenRemoved) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  NestFixture nest(scene);
  NavAgent& agent = make_ant(scene, NestFixture::chamber_b);
  world.frames(1);
  EXPECT_FALSE(agent.set_destination(NestFixture::chamber_c)) << "not dug yet";

  Object& cave = NestFixture::attach_cave(scene);
  world.frames(1);
  auto& link = *cave.get_component<NavigationLink>();
  link.enabled = false;
  world.frames(1);
  EXPECT_FALSE(agent.set_destination(NestFixture::chamber_c)) << "a switched-off link keeps the cave out";
  link.enabled = true;
  world.frames(1);
  ASSERT_TRUE(agent.set_destination(NestFixture::chamber_c));
  EXPECT_EQ(agent.path_status(), PathStatus::complete);
  EXPECT_GE(walk_until(world, agent, NestFixture::chamber_c, 0.5f, 800), 0);

  ASSERT_TRUE(agent.set_destination(NestFixture::chamber_b));
  EXPECT_GE(walk_until(world, agent, NestFixture::chamber_b, 0.5f, 800), 0);
  destroy(cave);
  world.frames(2);
  EXPECT_FALSE(agent.set_destination(NestFixture::chamber_c));
  EXPECT_EQ(navigation(scene).find_path(NestFixture::chamber_b, NestFixture::chamber_c), PathStatus::none);
}

TEST(Navigation, MovedCaveTakesItsTilesAlong) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  NestFixture nest(scene);
  Object& cave = NestFixture::attach_cave(scene);
  world.frames(1);
  EXPECT_EQ(navigation(scene).find_path(NestFixture::chamber_b, NestFixture::chamber_c), PathStatus::complete);
  cave.set_position({-40, 0, 0});  // far from the nest, joined to nothing
  world.frames(1);
  EXPECT_EQ(navigation(scene).find_path(NestFixture::chamber_b, NestFixture::chamber_c), PathStatus::none);
  EXPECT_TRUE(navigation(scene).nearest_point(NestFixture::chamber_c + glm::vec3(-40, 0, 0), 0.5f));
}

TEST(Navigation, DebugDrawCoversTheMesh) {
  testing::TestWorld world;
  NestFixture nest(world.scene());
  DebugDraw draw;
  navigation(world.scene()).debug_draw(draw);
  EXPECT_GT(draw.triangles.size(), 20u);
  bool inside_b = false;
  for (const auto& t : draw.triangles) inside_b = inside_b || flat_distance(t.a, NestFixture::chamber_b) < 3.0f;
  EXPECT_TRUE(inside_b);
}

// Tiles of 4.8 m: the shared edge of two tiles lies at z 54.5 as one tile
// has it and a hair off as the other has it. Walking at 4 m/s in frames of
// 1/32 s, the agent's step ends in between, under neither tile's polygon;
// the crowd's surface move then slid it to the nearest wall, 1.5 m aside.
TEST(Navigation, AStepEndingOnTheSeamBetweenTwoTilesIsNoJump) {
  testing::TestWorld world(1.0f / 32.0f);
  Scene& scene = world.scene();
  NavigationSettings settings = NestFixture::settings();
  settings.cell_size = 0.15f;
  settings.tile_cells = 32;
  navigation(scene).configure(settings);
  NestFixture::floor(scene, "Hall", 0, 9.6f, 1.7f, 63.7f, 0, 0);
  NavAgent& agent = make_ant(scene, {2.0f, 0.0f, 56.5625f});
  world.frames(1);
  ASSERT_TRUE(agent.is_on_mesh());
  ASSERT_TRUE(agent.set_destination({2.0f, 0.0f, 51.5f}));
  float longest = 0.0f;
  glm::vec3 last = agent.object().position();
  for (int frame = 0; frame < 80; ++frame) {
    world.frames(1);
    longest = std::max(longest, glm::distance(agent.object().position(), last));
    last = agent.object().position();
  }
  EXPECT_LT(longest, 0.2f) << "no step longer than a walk's";
  EXPECT_LT(flat_distance(last, {2.0f, 0.0f, 51.5f}), 0.5f) << "and it got there";
}

}  // namespace
}  // namespace fm
