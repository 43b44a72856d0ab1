#include <gtest/gtest.h>

#include "colony/colony_world.h"

namespace fm {
namespace {

using testing::ColonyWorld;

std::vector<Pheromon*> markers_in(Scene& scene) { return scene.find_components<Pheromon>(); }

TEST(Forager, TouchingAnAppleQueuesTheWholeFoodPlan) {
  ColonyWorld colony;
  Object& apple = colony.spawn_apple({200, 0, 200});
  Ant_Brain& ant = colony.spawn_ant({200, 0, 198});
  // The touch comes in the physics step, the one frame of st_stop in the
  // same frame's tick, so the journey to the source is already the head.
  colony.frames(1);
  EXPECT_EQ(ant.state, st_go_to);
  EXPECT_EQ(ant.state_list, (std::vector<int>{st_eat_at_source, st_pheromone_on, st_go_to, st_pheromone_off,
                                              st_release, st_go_to, st_walk_around}));
  EXPECT_EQ(ant.current_food_source.get(), &apple);
  EXPECT_EQ(ant.current_destiantion_object.get(), &apple) << "trail markers will point at the source";
}

TEST(Forager, CarriesAPieceHomeLayingATrailThatLeadsOthersToTheSource) {
  ColonyWorld colony;
  colony.colony->food_chamber->set_position({100, 0, 450});
  Object& apple = colony.spawn_apple({200, 0, 200});
  Ant_Brain& forager = colony.spawn_ant({200, 0, 198});
  colony.frames(1);

  // Eats for 5 s, then cuts one piece and holds it.
  ASSERT_TRUE(colony.run_until([&] { return bool(forager.current_object_in_mandibula); }, 10.0f));
  EXPECT_NEAR(colony.scene().clock().time(), 5.0f, 0.5f);
  Ref<Object> piece = forager.current_object_in_mandibula;
  EXPECT_NEAR(apple.get_component<Food_Source>()->size, 0.95f, 1e-5f);
  EXPECT_EQ(piece->parent(), forager.mandidel_transform.get());
  EXPECT_TRUE(piece->get_component<Grabable_Object>()->is_reservated);

  // No marker for the first 40 s of the trip, then one every 4 s.
  const float trail_started = colony.scene().clock().time();
  EXPECT_FALSE(colony.run_until([&] { return !markers_in(colony.scene()).empty(); }, 39.0f));
  ASSERT_TRUE(colony.run_until([&] { return !markers_in(colony.scene()).empty(); }, 2.0f));
  EXPECT_NEAR(colony.scene().clock().time() - trail_started, 40.0f, 0.5f);
  colony.run_until([] { return false; }, 8.1f);
  const std::vector<Pheromon*> trail = markers_in(colony.scene());
  EXPECT_EQ(trail.size(), 3u);
  for (Pheromon* marker : trail) EXPECT_EQ(marker->targetObject.get(), &apple);

  // A second forager touching the newest marker walks to the source.
  Pheromon* newest = trail.back();
  Ant_Brain& follower = colony.spawn_ant(newest->object().position() + glm::vec3(1, 0, 0));
  colony.frames(1);
  EXPECT_EQ(follower.destiantion_list.size(), 1u);
  EXPECT_EQ(follower.destiantion_list.front(), apple.position());
  EXPECT_TRUE(colony.run_until([&] { return follower.state == st_eat_at_source; }, 120.0f))
      << "it reached the apple and started eating";

  // The piece is stored where it is dropped, in the food chamber.
  ASSERT_TRUE(colony.run_until([&] { return !colony.colony->food.empty(); }, 120.0f));
  EXPECT_EQ(colony.colony->food.front().get(), piece.get());
  EXPECT_EQ(colony.colony->apple_list.size(), 1u);
  EXPECT_EQ(piece->parent(), nullptr);
  EXPECT_FALSE(piece->get_component<Grabable_Object>()->is_reservated);
  EXPECT_LT(glm::distance(piece->position(), glm::vec3(100, 0, 450)), 12.0f);
  EXPECT_FALSE(forager.is_pheromon_set);
  const size_t markers = markers_in(colony.scene()).size();
  colony.run_until([] { return false; }, 9.0f);
  EXPECT_LE(markers_in(colony.scene()).size(), markers) << "the trail stops once the piece is dropped";
}

}  // namespace
}  // namespace fm
