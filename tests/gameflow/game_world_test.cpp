#include <gtest/gtest.h>

#include "app/colony_health.h"
#include "colony/ant_colony.h"
#include "colony/ant_queen_brain.h"
#include "gameflow/game_info.h"
#include "nest/chamber.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"
#include "support/game_scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

using testing::GameScene;
using testing::MenuChoice;

struct SizeCase {
  int size;
  size_t foragers;
  size_t nest_workers;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << "size " << c.size; }

class WorldSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WorldSizes, StartTheirColonyAtTheEntranceWithOneWinglessQueen) {
  GameScene world(MenuChoice{.size = GetParam().size});
  world.engine().run_for(1.2);
  EXPECT_TRUE(world.colony().fouragier_ant.empty()) << "the generator waits 1.3 s";
  world.engine().run_for(0.2);
  AntColony& colony = world.colony();
  ASSERT_EQ(colony.fouragier_ant.size(), GetParam().foragers);
  ASSERT_EQ(colony.nest_ant.size(), GetParam().nest_workers);
  size_t soldiers = 0;
  for (const auto& forager : colony.fouragier_ant) {
    const bool soldier = forager->object().name.starts_with("Soldier");
    soldiers += soldier;
    const float scale = forager->object().local_scale().x;
    if (soldier) {
      EXPECT_GT(scale, 1.0f);
    } else {
      EXPECT_LE(scale, 1.0f);
    }
  }
  for (const auto& worker : colony.nest_ant) EXPECT_FALSE(worker->object().name.starts_with("Soldier"));
  if (GetParam().foragers >= 40) {
    EXPECT_GT(soldiers, 0u);
    EXPECT_LT(soldiers, GetParam().foragers);
  }
  ASSERT_TRUE(colony.ant_queen);
  auto* queen = colony.ant_queen->get_component<Ant_Queen_Brain>();
  ASSERT_NE(queen, nullptr);
  EXPECT_FALSE(queen->is_winged);
  EXPECT_FALSE(queen->wing->is_active_self());
  EXPECT_EQ(colony.ant_queen->local_scale(), world.engine().templates().get("queen")->local_scale());
  EXPECT_TRUE(colony.queen_ant.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldSizes,
                         ::testing::Values(SizeCase{0, 8, 4}, SizeCase{1, 18, 6}, SizeCase{2, 40, 10},
                                           SizeCase{3, 70, 30}));

TEST(GameWorld, TheNestOpensItsCavesAndKeepsOneClosed) {
  GameScene world(MenuChoice{.size = 0});
  world.engine().run_for(0.1);
  size_t open = 0, closed = 0;
  for (Chamber* chamber : world.scene().find_components<Chamber>()) (chamber->is_active ? open : closed)++;
  EXPECT_EQ(open, 4u);
  EXPECT_EQ(closed, 1u);
  EXPECT_GE(world.colony().nest_chambers.size(), 8u);
}

// A whole colony cycle, left to itself: food found and stored, an egg laid
// and hatched, a larva fed, and a new ant out of its pupa.
TEST(GameWorld, TheColonyCycleClosesByItself) {
  GameScene world;  // no menu choice: the generator's own 50 and 50
  EventLog& events = event_log(world.scene());
  ColonyHealth& health = colony_health(world.scene());
  world.engine().run_for(320.0);
  EXPECT_GE(events.count("food stored"), 1);
  EXPECT_GE(events.count("egg laid"), 1);
  EXPECT_GE(events.count("egg hatched"), 1);
  EXPECT_GE(events.count("larva fed"), 1);
  EXPECT_GE(events.count("ant emerged"), 1);
  EXPECT_GT(world.colony().fouragier_ant.size(), 50u) << "the new ant joined the foragers";

  // And the colony is sound while it does so.
  const ColonyHealthFigures f = health.figures();
  EXPECT_LT(f.stuck_ant_seconds, 0.01 * f.ant_seconds);
  EXPECT_LT(f.max_frame_move, 1.0);
  EXPECT_EQ(f.frames_below_ground, 0);
  EXPECT_GT(f.food_consumed, 0);
  EXPECT_EQ(f.food_consumed, f.larva_feedings);
  EXPECT_EQ(f.reserved_without_errand, 0);
  EXPECT_EQ(f.larvae_waited_over_120s, 0);
}

}  // namespace
}  // namespace fm

#include "gameflow/loader.h"
#include "platform/content/content_error.h"

namespace fm {
namespace {

// Only the colony is set on this loader. The refusal comes with the first frame, and its one
// message must name all four missing fields, not just the first.
TEST(GameWorld, AGeneratorWithoutItsTemplatesOrPointsIsRefusedAtLoad) {
  testing::TestWorld world;
  Object& colony = world.scene().create("Colony");
  colony.add_component<AntColony>();
  auto& loader = world.scene().create("Loader").add_component<Loader>();
  loader.colony = colony.get_component<AntColony>();
  try {
    world.frames(1);
    FAIL() << "the world was built";
  } catch (const ContentError& error) {
    const std::string what = error.what();
    for (const char* missing : {"nest_entrance", "pregab_ant", "pregab_queen", "egg_prefab"}) {
      EXPECT_NE(what.find(missing), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace fm
