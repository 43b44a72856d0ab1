#include <gtest/gtest.h>

#include "brood/food_source.h"
#include "brood/pheromon.h"
#include "colony/ant_colony.h"
#include "platform/core/scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct SourceCase {
  float size;
  float reduce_size;
  int pieces_until_gone;
};

class FoodSourcePieces : public ::testing::TestWithParam<SourceCase> {};

TEST_P(FoodSourcePieces, ShrinksFlatAndGoesTheFrameAfterItsLastPiece) {
  testing::TestWorld world;
  Object& apple = world.scene().create("Apple");
  apple.set_local_scale({2.0f, 3.0f, 2.0f});
  auto& source = apple.add_component<Food_Source>();
  source.size = GetParam().size;
  source.reduce_size = GetParam().reduce_size;
  Ref<Object> alive(apple);
  world.frames(1);

  int pieces = 0;
  // The bound of 100 ends the loop if the source never goes.
  while (alive && pieces < 100) {
    source.eat_piece();
    ++pieces;
    EXPECT_TRUE(alive) << "still there in the frame of the cut";
    // apple is a plain reference, readable here only because the object outlives its last cut
    // until the next frame; after that frame the loop tests the Ref instead.
    EXPECT_EQ(apple.local_scale().y, 3.0f);
    EXPECT_EQ(apple.local_scale().x, apple.local_scale().z);
    world.frames(1);
  }
  EXPECT_EQ(pieces, GetParam().pieces_until_gone);
}

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.size << " by " << c.reduce_size; }

// A size of 1.0 cut by 0.05 lasts 20 pieces, while 0.3 cut by 0.5 goes at the first, because a cut
// may be larger than what is left.
INSTANTIATE_TEST_SUITE_P(Sizes, FoodSourcePieces,
                         ::testing::Values(SourceCase{1.0f, 0.05f, 20}, SourceCase{0.3f, 0.5f, 1}));

TEST(Pheromon, PointsAtTheFixedPointFirstThenItsTargetAndExpires) {
  testing::TestWorld world(0.5f);
  Object& source = world.scene().create("Source");
  source.set_position({10, 0, 30});
  Object& marker = world.scene().create("Marker");
  auto& pheromon = marker.add_component<Pheromon>();
  pheromon.targetObject = source;
  // No fixed point is set yet, so the target's position is the answer; once pointer_static is set
  // it wins, though the target is still there.
  EXPECT_EQ(pheromon.get_pointer_pos(), glm::vec3(10, 0, 30));
  pheromon.pointer_static = {1, 2, 3};
  EXPECT_EQ(pheromon.get_pointer_pos(), glm::vec3(1, 2, 3));

  pheromon.life_time = 30.0f;
  Ref<Object> alive(marker);
  // At 0.5 s a frame, 59 frames make 29.5 s and the marker lives; the sixtieth reaches its 30 s.
  world.frames(59);
  EXPECT_TRUE(alive);
  world.frames(1);
  EXPECT_FALSE(alive);
}

// A marker copied from one that already ages has a life of its own.
TEST(Pheromon, ACopyOfALiveMarkerAgesOnItsOwn) {
  testing::TestWorld world(0.5f);
  Object& marker = world.scene().create("Marker");
  marker.add_component<Pheromon>().life_time = 30.0f;
  world.frames(10);
  Object& copy = world.scene().instantiate(marker);
  copy.get_component<Pheromon>()->life_time = 10.0f;
  Ref<Object> original(marker), copied(copy);
  world.frames(20);
  EXPECT_FALSE(copied) << "its own 10 s ran out";
  EXPECT_TRUE(original);
  EXPECT_NEAR(marker.get_component<Pheromon>()->life_time, 15.0f, 1e-4f);
  world.frames(30);
  EXPECT_FALSE(original);
}

TEST(AntColony, RemovesStoredFoodFromTheFoodListAndTheFirstKindListHoldingIt) {
  testing::TestWorld world;
  AntColony& colony = world.scene().create("Colony").add_component<AntColony>();
  EXPECT_EQ(colony.nest_pos, glm::vec3(481, 113, 18));
  Object& piece = world.scene().create("Apple piece");
  Object& other = world.scene().create("Berry");
  // The piece stands twice in food and once in each of two kind lists. The sizes of food,
  // apple_list and protein_list go from 3, 1, 1 to 2, 0, 1 and then to 1, 0, 0.
  colony.food = {Ref<Object>(piece), Ref<Object>(other), Ref<Object>(piece)};
  colony.apple_list = {Ref<Object>(piece)};
  colony.protein_list = {Ref<Object>(piece)};

  colony.remove_food_from_colony(&piece);
  EXPECT_EQ(colony.food.size(), 2u) << "one removal takes out one entry";
  EXPECT_TRUE(colony.apple_list.empty());
  EXPECT_EQ(colony.protein_list.size(), 1u) << "only the first kind list that holds it";
  colony.remove_food_from_colony(&piece);
  EXPECT_EQ(colony.food.size(), 1u);
  EXPECT_EQ(colony.protein_list.size(), 0u);
}

TEST(AntColony, DropsDeadLarvaeAndTakesItsPointsAtCreation) {
  testing::TestWorld world;
  Object& nest = world.scene().create("Nest");
  nest.set_position({468.92f, 121.207f, -11.495f});
  AntColony& colony = world.scene().create("Colony").add_component<AntColony>();
  colony.nest = nest;
  for (int i = 0; i < 4; ++i) colony.larva.emplace_back(world.scene().create("Larva"));
  world.frames(1);
  EXPECT_EQ(colony.nest_pos, nest.position());
  EXPECT_EQ(colony.nest_entrance_pos, glm::vec3(481, 113, 18)) << "no entrance: the default stays";

  destroy(*colony.larva[1]);
  destroy(*colony.larva[2]);
  // The frame lets both destructions take effect, so that the update finds two dead entries of
  // four to drop.
  world.frames(1);
  colony.update_larva_list();
  EXPECT_EQ(colony.larva.size(), 2u);
}

}  // namespace
}  // namespace fm
