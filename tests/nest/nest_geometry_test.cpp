#include <gtest/gtest.h>

#include "colony/ant_colony.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game's own nest, as the game scene builds it.
class GameNest : public ::testing::Test {
 protected:
  GameNest() : engine_(testing::game_content_settings(data_.path(), 0.02f, 1)) {
    engine_.load_scene_now(2);
    engine_.run_frames(2);
  }
  Scene& scene() { return engine_.scene(); }
  AntColony& colony() { return *scene().find_component<AntColony>(); }

  testing::TempFolder data_;
  Engine engine_;
};

// Every place the colony sends ants to is on the ground of one walkable
// nest, reached from the mouth.
TEST_F(GameNest, EveryPlaceTheColonyUsesIsReachedOnFootFromTheMouth) {
  NavigationWorld& nav = navigation(scene());
  nav.build();
  AntColony& c = colony();
  std::vector<glm::vec3> places = c.nest_chambers;
  places.push_back(c.nest->position());
  places.push_back(c.food_chamber->position());
  places.push_back(c.larva_chamber->position());
  const glm::vec3 mouth = c.nest_entrance->position();
  for (const glm::vec3& place : places) {
    std::vector<glm::vec3> corners;
    EXPECT_EQ(nav.find_path(mouth, place, &corners), PathStatus::complete)
        << "from the entrance to " << place.x << ", " << place.y << ", " << place.z;
  }
}

// Caves are hollow: a ray down from inside a chamber finds its floor, one
// up finds its roof, and the surface camera cannot see in except through
// the hill's mouth.
TEST_F(GameNest, ChambersHaveFloorAndRoofAndTheHillIsOpenOnlyAtItsMouth) {
  PhysicsWorld& world = physics(scene());
  const glm::vec3 in_queen_chamber = colony().nest->position() + glm::vec3(0, 1.5f, 0);
  const auto floor = world.raycast(in_queen_chamber, {0, -1, 0}, 5.0f);
  ASSERT_TRUE(floor.has_value());
  EXPECT_EQ(floor->collider->object().tag, "environment");
  EXPECT_NEAR(floor->point.y, 121.207f, 0.05f);
  const auto roof = world.raycast(in_queen_chamber, {0, 1, 0}, 20.0f);
  ASSERT_TRUE(roof.has_value());
  EXPECT_EQ(roof->collider->object().tag, "environment");
  // Looking into the mouth from outside, the first thing hit is the tunnel's floor.
  const glm::vec3 outside{481.0f, 115.0f, 40.0f};
  // The player's ant waits at the mouth on the default layer; the ray looks past it.
  const auto into_mouth = world.raycast(outside, glm::normalize(glm::vec3(0, -0.12f, -1)), 40.0f,
                                        layers::default_raycast_mask & ~layers::bit(layers::default_layer));
  ASSERT_TRUE(into_mouth.has_value());
  EXPECT_EQ(into_mouth->collider->object().tag, "environment") << into_mouth->collider->object().path();
  // Beside the mouth the hill is solid.
  const auto beside = world.raycast(outside + glm::vec3(12, 0, 0), {0, 0, -1}, 40.0f);
  ASSERT_TRUE(beside.has_value());
  EXPECT_EQ(beside->collider->object().name, "Hill");
}

}  // namespace
}  // namespace fm
