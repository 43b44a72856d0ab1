#include "nest/chamber.h"

#include <gtest/gtest.h>

#include "brood/grabable_object.h"
#include "colony/ant_colony.h"
#include "nest/dirt_block.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "support/test_world.h"

namespace fm {
namespace {

// A cave with two walk points and one wall block that travels 10 units
// along +z before it is dug through.
struct CaveWorld {
  // The pointers below point into this world's scene and own nothing. They go stale once their
  // object is destroyed and a frame has run.
  testing::TestWorld world{0.05f};
  AntColony* colony = nullptr;
  Chamber* chamber = nullptr;
  DirtBlock* block = nullptr;

  explicit CaveWorld(float yaw = 0.0f) {
    Scene& scene = world.scene();
    colony = &scene.create("Colony").add_component<AntColony>();
    // Made as a template and not in the scene, so a later count of Grabable_Object finds only the
    // scattered pieces.
    Object& dirt = world.engine().templates().create("dirt");
    auto& grabable = dirt.add_component<Grabable_Object>();
    grabable.type = "dirt";
    grabable.piece_name = "Dirt";
    dirt.add_component<BoxCollider>().size = glm::vec3(0.2f);
    dirt.add_component<RigidBody>().is_kinematic = true;

    Object& cave = scene.create("Cave");
    cave.set_position({0, -20, 0});
    cave.set_euler_angles({0, yaw, 0});
    chamber = &cave.add_component<Chamber>();
    chamber->is_prefab = false;
    chamber->colony = colony;
    for (float x : {-2.0f, 2.0f}) {
      Object& point = scene.create("Point", &cave);
      point.tag = "pos_point";
      // Points, wall and end are all placed relative to the cave, so they turn with its yaw.
      point.set_local_position({x, 0, 5});
    }
    Object& walls = scene.create("Walls", &cave);
    Object& wall = scene.create("Wall", &walls);
    block = &wall.add_component<DirtBlock>();
    block->gub_direction = {0, 0, 1};
    block->dirt_pice = dirt;
    block->end_pos = scene.create("Wall end", &cave);
    // One unit past the 10 that the wall travels before it is through.
    block->end_pos->set_local_position({0, 0, 11});
    chamber->rock = {Ref<Object>(wall)};
    // Run last, so that the components start with their fields already set.
    world.frames(1);
  }
};

TEST(Chamber, DiggingTenStepsOpensTheCaveAndScattersDirt) {
  CaveWorld cave;
  EXPECT_FALSE(cave.chamber->is_active);
  EXPECT_EQ(cave.block->start_pos, 0.0f);
  // The Ref turns false once the wall is gone; the raw block pointer could not tell.
  Ref<Object> wall(cave.block->object());
  cave.block->grub();
  EXPECT_EQ(cave.block->get_build_process(), 10.0f);
  EXPECT_NEAR(cave.block->object().position().z, 1.0f, 1e-5f);
  for (int i = 0; i < 9; ++i) cave.block->grub();
  // Read before the next frame, while the block still exists.
  EXPECT_EQ(cave.block->get_build_process(), 100.0f);
  cave.world.frames(1);
  EXPECT_FALSE(wall) << "dug through";
  EXPECT_TRUE(cave.chamber->rock.empty());
  EXPECT_TRUE(cave.chamber->is_active);
  EXPECT_EQ(cave.colony->nest_chambers.size(), 2u);
  // Ten digs at 30 pieces each.
  EXPECT_EQ(cave.world.scene().find_components<Grabable_Object>().size(), 300u) << "30 pieces a step";
}

TEST(Chamber, ProgressRoundsHalvesToEven) {
  CaveWorld cave;
  // Over 10 units, 1.25 is 12.5 percent and shows 12, while 1.35 is 13.5 and shows 14. Rounding
  // halves up would show 13 for the first.
  for (const auto& [z, shown] : {std::pair{1.25f, 12.0f}, std::pair{1.35f, 14.0f}}) {
    cave.block->object().set_position({0, -20, z});
    EXPECT_EQ(cave.block->get_build_process(), shown);
  }
}

TEST(Chamber, InitiateOpensAtOnceOrOnlyMarksAndListsItsPointsOnceHoweverOftenOpened) {
  CaveWorld cave;
  cave.chamber->initiate(false);
  EXPECT_FALSE(cave.chamber->is_active);
  EXPECT_TRUE(cave.colony->nest_chambers.empty());
  Ref<Object> wall(cave.block->object());
  cave.chamber->initiate(true);
  cave.world.frames(1);
  EXPECT_FALSE(wall);
  // Digging empties the list but this way does not, so code that reads rock must test each Ref and
  // not trust the size.
  EXPECT_EQ(cave.chamber->rock.size(), 1u) << "the list keeps its dead entry";
  cave.chamber->set_active();
  EXPECT_EQ(cave.colony->nest_chambers.size(), 2u) << "a second opening lists nothing again";
}

// A cave turned any way is dug along its own tunnel: the wall stands after
// nine digs and falls at the tenth.
class TurnedCave : public ::testing::TestWithParam<float> {};

// At yaw 90 the tunnel runs along world x, so progress taken from world z would never grow. It has
// to be measured along the cave's own direction.
TEST_P(TurnedCave, FallsAtItsTenthDig) {
  CaveWorld cave(GetParam());
  Ref<Object> wall(cave.block->object());
  for (int i = 0; i < 9; ++i) cave.block->grub();
  cave.world.frames(1);
  ASSERT_TRUE(wall) << "still standing after nine digs";
  EXPECT_EQ(cave.block->get_build_process(), 90.0f);
  cave.block->grub();
  cave.world.frames(1);
  EXPECT_FALSE(wall);
  EXPECT_TRUE(cave.chamber->is_active);
}

INSTANTIATE_TEST_SUITE_P(Yaws, TurnedCave, ::testing::Values(0.0f, 90.0f, 180.0f, -35.0f));

// A deleted cave takes exactly its own walk points out of the colony's list.
TEST(Chamber, ADestroyedCaveTakesExactlyItsOwnWalkPoints) {
  CaveWorld cave;
  cave.colony->nest_chambers.push_back({100, 0, 100});  // another cave's point
  cave.chamber->initiate(true);
  cave.world.frames(1);
  // The cave's own two points and the foreign one.
  ASSERT_EQ(cave.colony->nest_chambers.size(), 3u);
  cave.world.scene().destroy(cave.chamber->object());
  cave.world.frames(1);
  ASSERT_EQ(cave.colony->nest_chambers.size(), 1u);
  EXPECT_EQ(cave.colony->nest_chambers[0], glm::vec3(100, 0, 100));
}

}  // namespace
}  // namespace fm

#include "platform/navigation/nest_fixture.h"

namespace fm {
namespace {

TEST(Chamber, ACaveWhoseWallIsDugThroughJoinsTheWalkableNest) {
  testing::TestWorld world(0.05f);
  testing::NestFixture nest(world.scene());
  Object& cave = testing::NestFixture::attach_cave(world.scene());
  auto& chamber = cave.add_component<Chamber>();
  chamber.is_prefab = false;
  Object& walls = world.scene().create("Walls", &cave);
  Object& wall = world.scene().create("Wall", &walls);
  wall.tag = "environment";
  wall.set_position({34, -0.5f, -3});
  // Spans x 32.7 to 35.3 and y -2 to 1, so it shuts the 2-unit wide tunnel, which runs from x 33
  // to 35 with its floor at -2.
  wall.add_component<BoxCollider>().size = {2.6f, 3.0f, 0.6f};
  chamber.rock = {Ref<Object>(wall)};
  world.frames(2);
  NavigationWorld& mesh = navigation(world.scene());
  // Partial and not none: chamber C has mesh of its own, so it is the wall that cuts the way.
  ASSERT_EQ(mesh.find_path(testing::NestFixture::chamber_b, testing::NestFixture::chamber_c), PathStatus::partial);

  // Called directly, as this wall has no DirtBlock to dig.
  chamber.remove_wall(&wall);
  world.frames(2);
  EXPECT_EQ(mesh.find_path(testing::NestFixture::chamber_b, testing::NestFixture::chamber_c), PathStatus::complete);
}

}  // namespace
}  // namespace fm
