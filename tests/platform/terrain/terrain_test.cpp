#include "platform/terrain/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/terrain/terrain_collider.h"
#include "support/test_world.h"

namespace fm {
namespace {

// A hilly 64 m square with level ground round an entrance near one edge.
Terrain& make_hills(Scene& scene, uint32_t seed = 7) {
  Object& o = scene.create("Terrain");
  o.tag = "terrain";
  o.set_position({0, 10, 30});
  Terrain& t = o.add_component<Terrain>();
  t.seed = seed;
  t.resolution = 65;
  t.terrain_size = {64, 12, 64};
  t.hill_height = 1.0f;
  t.hill_scale = 16.0f;
  t.entrance = {32, 12, 32};
  t.flat_radius = 6;
  t.flat_blend = 6;
  t.tree_count = 20;
  o.add_component<TerrainCollider>();
  return t;
}

TEST(Terrain, HillsComeFromTheSeedWithLevelGroundRoundTheEntrance) {
  testing::TestWorld world;
  Terrain& a = make_hills(world.scene(), 7);
  Terrain& b = make_hills(world.scene(), 7);
  Terrain& c = make_hills(world.scene(), 8);
  world.frames(1);
  EXPECT_EQ(a.heights(), b.heights());
  EXPECT_NE(a.heights(), c.heights());
  const auto [low, high] = std::minmax_element(a.heights().begin(), a.heights().end());
  EXPECT_GT(*high - *low, 3.0f) << "hills, not a plain";
  for (const glm::vec3 p : {glm::vec3(32, 0, 32), glm::vec3(36, 0, 34), glm::vec3(28, 0, 29)}) {
    EXPECT_NEAR(a.height_at(p), 12.0f, 1e-4f) << "level at the entrance's height";
  }
  const glm::vec3 up = a.interpolated_normal(0.5f, 2.0f / 64.0f);
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);
  EXPECT_EQ(a.trees().size(), 20u);
  for (const TreeInstance& tree : a.trees()) {
    const glm::vec3 at = a.origin() + glm::vec3(tree.position.x * 64, 0, tree.position.z * 64);
    EXPECT_GT(glm::length(glm::vec2(at.x - 32, at.z - 32)), 12.0f) << "no trees on the level ground";
    EXPECT_NEAR(tree.position.y * 12.0f, a.sample_height(at), 1e-3f);
  }
}

TEST(Terrain, ColliderAndHeightAgreeEverywhere) {
  testing::TestWorld world;
  Terrain& t = make_hills(world.scene());
  world.frames(1);
  Random random(3);
  for (int i = 0; i < 50; ++i) {
    const glm::vec3 p{random.range(0.5f, 63.5f), 0, 30 + random.range(0.5f, 63.5f)};
    auto hit = physics(world.scene()).raycast({p.x, 40, p.z}, {0, -1, 0}, 60.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().tag, "terrain");
    EXPECT_NEAR(hit->point.y, t.height_at(p), 2e-3f) << p.x << ", " << p.z;
  }
}

TEST(Terrain, NormalFollowsTheSlope) {
  testing::TestWorld world;
  Object& o = world.scene().create("Ramp");
  Terrain& t = o.add_component<Terrain>();
  t.terrain_size = {10, 10, 10};
  world.frames(1);
  // Rising 1 m per metre along +x.
  std::vector<float> heights;
  for (int z = 0; z < 11; ++z)
    for (int x = 0; x < 11; ++x) heights.push_back(float(x));
  t.set_heights(heights, 11);
  const glm::vec3 expected = glm::normalize(glm::vec3(-1, 1, 0));
  for (const glm::vec2 uv : {glm::vec2(0.5f, 0.5f), glm::vec2(0.13f, 0.91f), glm::vec2(0, 0)}) {
    EXPECT_NEAR(glm::dot(t.interpolated_normal(uv.x, uv.y), expected), 1.0f, 1e-4f);
  }
  EXPECT_NEAR(t.height_at({2.5f, 0, 7}), 2.5f, 1e-4f);
}

TEST(Terrain, ReleasedPieceFallsOntoTheHillsAndRests) {
  testing::TestWorld world;
  Terrain& t = make_hills(world.scene());
  Object& piece = world.scene().create("Piece");
  const glm::vec3 drop{20, 40, 50};
  piece.set_position(drop);
  piece.add_component<SphereCollider>().radius = 0.25f;
  auto& body = piece.add_component<RigidBody>();
  body.drag = 0.3f;
  body.angular_drag = 0.9f;
  world.frames(300);
  const glm::vec3 p = piece.position();
  EXPECT_NEAR(p.y, t.height_at(p) + 0.25f, 0.1f) << "on the ground, not through it";
  world.frames(20);
  EXPECT_LT(glm::length(body.velocity()), 0.5f) << "at rest, or nearly";
}

TEST(Terrain, ZeroSizeFailsTheRunWithAMessageAndStaysHarmless) {
  testing::TestWorld world;
  Log::instance().clear_recent();
  Object& o = world.scene().create("Flat");
  o.set_position({0, 5, 0});
  Terrain& t = o.add_component<Terrain>();
  t.resolution = 0;
  o.add_component<TerrainCollider>();
  try {
    world.frames(1);
    FAIL() << "a terrain that cannot be made was accepted";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("terrain on 'Flat': cannot make 0 samples a side"), std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.height_at({1, 0, 1}), 5.0f);
  EXPECT_EQ(t.interpolated_normal(0.5f, 0.5f), glm::vec3(0, 1, 0));
  EXPECT_FALSE(physics(world.scene()).raycast({1, 20, 1}, {0, -1, 0}, 50.0f));
  t.set_heights({1, 2, 3}, 2);
  EXPECT_TRUE(Log::instance().saw(LogLevel::error, "3 heights do not make a square of 2 a side"));
}

}  // namespace
}  // namespace fm
