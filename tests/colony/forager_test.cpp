#include <gtest/gtest.h>

#include <algorithm>

#include "colony/colony_world.h"
#include "platform/core/event_log.h"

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
  EXPECT_EQ(ant.state_list, (std::vector<int>{st_eat_at_source, st_pheromone_on, st_go_to, st_pheromone_off, st_release,
                                              st_go_to, st_walk_around}));
  EXPECT_EQ(ant.current_food_source.get(), &apple);
  EXPECT_EQ(ant.current_destiantion_object.get(), &apple) << "trail markers will point at the source";
}

// A dropped piece is lifted 2 m to fall into place; in a tunnel that would
// take it through the roof, and jaws against a wall reach through it: the
// piece would fall outside the cave.
enum class Around { open, roof, wall };

TEST(Forager, ADroppedPieceIsLiftedTwoMetresButNeverThroughARoofOrAWall) {
  for (const Around around : {Around::open, Around::roof, Around::wall}) {
    SCOPED_TRACE(int(around));
    ColonyWorld colony;
    colony.spawn_apple({200, 0, 200});
    Ant_Brain& ant = colony.spawn_ant({200, 0, 198});
    ASSERT_TRUE(colony.run_until([&] { return bool(ant.current_object_in_mandibula); }, 10.0f));
    Ref<Object> piece = ant.current_object_in_mandibula;
    const glm::vec3 ant_at = ant.object().position();
    const glm::vec3 ahead =
        glm::normalize(glm::vec3(piece->position().x, 0, piece->position().z) - glm::vec3(ant_at.x, 0, ant_at.z));
    constexpr float roof_height = 1.6f;
    constexpr float wall_ahead = 0.3f;  // the piece's near face is at 0.4
    if (around == Around::roof) {
      Object& roof = colony.scene().create("Roof");
      roof.set_position(ant_at + glm::vec3(0, roof_height + 0.1f, 0));
      roof.add_component<BoxCollider>().size = {8, 0.2f, 8};
    }
    if (around == Around::wall) {  // between the ant's head and its jaws' piece
      Object& wall = colony.scene().create("Wall");
      wall.set_position(ant_at + ahead * wall_ahead + glm::vec3(0, 1, 0));
      wall.set_rotation(look_rotation(ahead, {0, 1, 0}));
      wall.add_component<BoxCollider>().size = {8, 2, 0.05f};
    }
    ant.state_list.clear();  // no more of the errand: only the drop
    ant.stop();
    ant.release_mandibuale();
    const float held_at = piece->position().y;
    float highest = held_at;
    for (int i = 0; i < 60; ++i) {
      colony.frames(1);
      highest = std::max(highest, piece->position().y);
    }
    if (around == Around::roof) {
      EXPECT_LT(highest, roof_height) << "lifted only to below the roof";
    } else {
      EXPECT_GT(highest, held_at + 1.5f) << "lifted to fall into place";
    }
    EXPECT_NEAR(piece->position().y, 0.2f, 0.05f) << "it lies on the ground beneath";
    const float side = glm::dot(piece->position() - ant_at, ahead);
    if (around == Around::wall) {
      EXPECT_LT(side, wall_ahead) << "on the ant's side of the wall";
    }
  }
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

// An apple as large against an ant as the game's: 3 m across its middle.
Object& large_apple(ColonyWorld& colony, glm::vec3 at) {
  Object& apple = colony.spawn_apple(at);
  apple.set_local_scale(glm::vec3(3.0f));
  return apple;
}

// A forager that touches a marker of the trail to `source`.
Ant_Brain& follower_of(ColonyWorld& colony, Object& source, glm::vec3 at) {
  Object& marker = colony.scene().instantiate(*colony.trail, at, glm::quat(1, 0, 0, 0));
  marker.get_component<Pheromon>()->targetObject = source;
  Ant_Brain& ant = colony.spawn_ant(at + glm::vec3(1, 0, 0));
  colony.frames(1);
  return ant;
}

TEST(Forager, ATrailsFollowerPassesAnotherSourceAndEatsAtItsOwn) {
  ColonyWorld colony;
  Object& own = large_apple(colony, {100, 0, 260});
  Object& on_the_way = large_apple(colony, {100, 0, 200});
  Ant_Brain& follower = follower_of(colony, own, {100, 0, 150});
  ASSERT_TRUE(colony.run_until([&] { return follower.state == st_eat_at_source; }, 60.0f));
  EXPECT_EQ(follower.current_food_source.get(), &own);
  EXPECT_NE(follower.current_food_source.get(), &on_the_way);
  EXPECT_EQ(event_log(colony.scene()).count("trail follow ate"), 1);
}

TEST(Forager, ATiredFollowerRestsAndThenGoesBackToItsTrailsSource) {
  ColonyWorld colony;
  Object& source = large_apple(colony, {100, 0, 400});
  Ant_Brain& follower = follower_of(colony, source, {100, 0, 160});
  follower.enegy_level = 0.05f;
  ASSERT_TRUE(colony.run_until([&] { return follower.state == st_sleep; }, 60.0f)) << "too tired to go on";
  EXPECT_TRUE(colony.run_until([&] { return follower.state == st_eat_at_source; }, 200.0f));
  EXPECT_EQ(follower.current_food_source.get(), &source);
  EXPECT_EQ(event_log(colony.scene()).count("trail follow ate"), 1);
}

TEST(Forager, ATrailRecruitsNoMoreFollowersThanItsSourceHasPiecesLeft) {
  ColonyWorld colony;
  Object& source = large_apple(colony, {100, 0, 400});
  source.get_component<Food_Source>()->size = 0.1f;  // two pieces
  std::vector<Ant_Brain*> ants;
  for (float x : {90.0f, 100.0f, 110.0f}) ants.push_back(&follower_of(colony, source, {x, 0, 160}));
  const auto heads_for_the_source = [&](const Ant_Brain* ant) {
    return !ant->destiantion_list.empty() && ant->destiantion_list.front() == source.position();
  };
  EXPECT_EQ(std::count_if(ants.begin(), ants.end(), heads_for_the_source), 2);
  EXPECT_EQ(event_log(colony.scene()).count("trail followed"), 2);
}

}  // namespace
}  // namespace fm
