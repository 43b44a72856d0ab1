#include "brood/food_spawner.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "brood/food_source.h"
#include "colony/colony_world.h"
#include "platform/core/event_log.h"

namespace fm {
namespace {

// A meadow on a slope (the ground rises 30 m over the 600 m of the
// terrain) with its food spawner 60 m beyond the nest entrance.
struct Meadow {
  testing::ColonyWorld world{0.05f, 1, false};
  Food_Spawner* spawner = nullptr;
  static constexpr glm::vec3 centre = testing::ColonyWorld::entrance + glm::vec3(0.0f, 0.0f, 60.0f);

  Meadow() {
    Scene& scene = world.scene();
    Object& ground = scene.create("Terrain");
    ground.tag = "terrain";
    ground.set_position({0.0f, 0.0f, 30.0f});
    Terrain& terrain = ground.add_component<Terrain>();
    terrain.terrain_size = {600.0f, 30.0f, 600.0f};
    terrain.set_heights({0.0f, 0.0f, 30.0f, 30.0f}, 2);
    world.terrain = &terrain;
    Object& meadow = scene.create("Meadow food");
    meadow.set_position(centre);
    spawner = &meadow.add_component<Food_Spawner>();
    spawner->sources = {Ref<Object>(world.apple)};
    spawner->period = {10.0f, 5.0f};
    spawner->cap = {2, 3};
    spawner->radius = 30.0f;
    spawner->colony = world.colony;
    spawner->terrain = &terrain;
    world.colony->queen_fed = true;
  }

  std::vector<Food_Source*> sources() { return world.scene().find_components<Food_Source>(); }
};

TEST(FoodSpawner, ASourceGrowsOnTheGroundWithinEachPeriodUpToTheCap) {
  Meadow meadow;
  meadow.world.run_until([] { return false; }, 9.5f);
  EXPECT_TRUE(meadow.sources().empty()) << "nothing before the first period has passed";
  meadow.world.run_until([] { return false; }, 1.0f);
  ASSERT_EQ(meadow.sources().size(), 1u);
  const glm::vec3 p = meadow.sources().front()->object().position();
  EXPECT_LE(glm::length(glm::vec2(p.x - Meadow::centre.x, p.z - Meadow::centre.z)), 30.0f);
  EXPECT_GE(glm::length(glm::vec2(p.x - testing::ColonyWorld::entrance.x, p.z - testing::ColonyWorld::entrance.z)),
            meadow.spawner->clear_of_entrance);
  EXPECT_NEAR(p.y, meadow.world.terrain->height_at(p), 1e-3f) << "on the sloping ground, neither above nor under";

  meadow.world.run_until([] { return false; }, 60.0f);
  EXPECT_EQ(meadow.sources().size(), 2u) << "never past the cap";
  EXPECT_EQ(event_log(meadow.world.scene()).count("food source appeared"), 2);
}

TEST(FoodSpawner, ASpentSourceMakesRoomForANewOneWithinThePeriod) {
  Meadow meadow;
  meadow.world.run_until([&] { return meadow.sources().size() == 2; }, 30.0f);
  ASSERT_EQ(meadow.sources().size(), 2u);
  Food_Source& spent = *meadow.sources().front();
  while (spent.size > 0.0f) spent.eat_piece();
  meadow.world.frames(2);
  ASSERT_EQ(meadow.sources().size(), 1u);
  EXPECT_TRUE(meadow.world.run_until([&] { return meadow.sources().size() == 2; }, 10.5f));
}

struct WorldCase {
  int world_size;
  bool queen_fed;
  size_t sources_after_a_minute;
};

class FoodSpawnerWorlds : public ::testing::TestWithParam<WorldCase> {};

TEST_P(FoodSpawnerWorlds, TheWorldSizeSetsTheCapAndOnlyAFedQueenBringsRenewal) {
  Meadow meadow;
  meadow.world.colony->world_size = GetParam().world_size;
  meadow.world.colony->queen_fed = GetParam().queen_fed;
  meadow.world.run_until([] { return false; }, 60.0f);
  EXPECT_EQ(meadow.sources().size(), GetParam().sources_after_a_minute);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoodSpawnerWorlds,
                         ::testing::Values(WorldCase{0, true, 2}, WorldCase{1, true, 3},
                                           WorldCase{3, true, 3},  // beyond the list: its last entry
                                           WorldCase{1, false, 0}));

}  // namespace
}  // namespace fm
