#include "platform/physics/character_mover.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "support/test_world.h"

namespace fm {
namespace {

// Flat ground along -z, then a slope rising `degrees` from z = 0 to z = 10,
// then a wall across its top edge.
struct SlopeCourse {
  Object* player = nullptr;
  CharacterMover* mover = nullptr;
  float top = 0.0f;

  SlopeCourse(Scene& scene, float degrees) {
    top = 10.0f * std::tan(glm::radians(degrees));
    Object& ground = scene.create("Ground");
    ground.add_component<MeshCollider>().set_mesh(
        {{-5, 0, -10}, {5, 0, -10}, {5, 0, 0}, {-5, 0, 0}, {-5, top, 10}, {5, top, 10}},
        {0, 3, 2, 0, 2, 1, 3, 4, 5, 3, 5, 2});
    Object& wall = scene.create("Wall");
    wall.set_position({0, top + 2, 10.5f});
    wall.add_component<BoxCollider>().size = {10, 4, 1};
    player = &scene.create("Player");
    player->set_position({0, 1.05f, -5});
    mover = &player->add_component<CharacterMover>();
    mover->radius = 0.4f;
    mover->height = 2.0f;
  }

  // Walks straight up the slope with gravity's pull, as the player does.
  void walk(testing::TestWorld& world, int frames) {
    for (int i = 0; i < frames; ++i) {
      mover->move({0, -0.2f, 0.1f});
      world.frames(1);
    }
  }
};

TEST(CharacterMover, ClimbsAGentleSlopeStopsAtTheWallAndStandsOnGround) {
  testing::TestWorld world;
  SlopeCourse course(world.scene(), 20.0f);
  world.frames(1);
  course.walk(world, 200);
  const glm::vec3 p = course.player->position();
  EXPECT_NEAR(p.z, 10.0f - 0.4f, 0.1f) << "stopped by the wall, radius and skin away";
  EXPECT_NEAR(p.y, course.top + 1.0f, 0.15f) << "standing on the top of the slope";
  EXPECT_TRUE(course.mover->is_grounded());
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
}

TEST(CharacterMover, ASlopeSteeperThanTheLimitIsAWall) {
  testing::TestWorld world;
  SlopeCourse course(world.scene(), 60.0f);
  world.frames(1);
  course.walk(world, 150);
  EXPECT_LT(course.player->position().y, 1.0f + 0.6f) << "no higher than a step";
  EXPECT_LT(course.player->position().z, 0.5f);
}

TEST(CharacterMover, ClimbsLowStepsNotHighOnesAndFallsOffEdges) {
  struct Case {
    float step;
    bool climbs;
  };
  for (const Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
    testing::TestWorld world;
    Scene& scene = world.scene();
    Object& floor = scene.create("Floor");
    floor.set_position({0, -0.5f, 0});
    floor.add_component<BoxCollider>().size = {20, 1, 20};
    Object& ledge = scene.create("Ledge");
    ledge.set_position({0, c.step * 0.5f, 3});
    ledge.add_component<BoxCollider>().size = {4, c.step, 2};
    Object& player = scene.create("Player");
    player.set_position({0, 1.0f, 0});
    auto& mover = player.add_component<CharacterMover>();
    mover.radius = 0.3f;
    mover.height = 2.0f;
    mover.step_offset = 0.3f;
    world.frames(1);
    for (int i = 0; i < 30; ++i) {
      mover.move({0, -0.1f, 0.1f});
      world.frames(1);
    }
    EXPECT_EQ(player.position().z > 2.5f, c.climbs) << "step " << c.step;
    EXPECT_TRUE(mover.is_grounded());
    if (c.climbs) {
      EXPECT_NEAR(player.position().y, c.step + 1.0f, 0.05f);
      // Walking on past the ledge's far edge drops to the floor.
      for (int i = 0; i < 30; ++i) mover.move({0, -0.1f, 0.1f});
      EXPECT_NEAR(player.position().y, 1.0f, 0.05f);
    }
  }
}

TEST(CharacterMover, InTheAirItIsNotGrounded) {
  testing::TestWorld world;
  Object& player = world.scene().create("Player");
  player.set_position({0, 10, 0});
  auto& mover = player.add_component<CharacterMover>();
  world.frames(1);
  EXPECT_EQ(mover.move({0, -0.5f, 0}), CharacterMover::none);
  EXPECT_FALSE(mover.is_grounded());
  EXPECT_NEAR(player.position().y, 9.5f, 1e-4f);
}

}  // namespace
}  // namespace fm
