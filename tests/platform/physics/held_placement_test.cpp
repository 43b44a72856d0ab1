// An object that holds its placement notices is where it was for the
// physics until it lets go: its senses touch what it walked into then.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct Toucher : Component {
  int touches = 0;
  void on_trigger_enter(Collider&) override { ++touches; }
};

TEST(HeldPlacement, TheSenseTouchesWhatTheObjectWalkedIntoOnceItLetsGo) {
  testing::TestWorld world;
  world.scene().create("Apple").add_component<SphereCollider>().radius = 1.0f;
  Object& ant = world.scene().create("Ant");
  ant.set_position({0, 0, 10});
  auto& sense = ant.add_component<SphereCollider>();
  sense.is_trigger = true;
  sense.radius = 2.0f;
  ant.add_component<SphereCollider>().radius = 0.5f;
  auto& toucher = ant.add_component<Toucher>();
  world.frames(2);
  ASSERT_EQ(toucher.touches, 0);

  ant.hold_placement_notices(true);
  for (int step = 0; step < 10; ++step) {
    ant.translate({0, 0, -0.8f});
    world.frames(1);
  }
  EXPECT_EQ(toucher.touches, 0) << "the physics has not heard of the walk";
  EXPECT_TRUE(ant.is_placement_notice_held());
  EXPECT_FALSE(physics(world.scene()).raycast({0, 5, 2}, {0, -1, 0}, 10.0f)) << "nor do rays find it there";

  ant.hold_placement_notices(false);
  world.frames(1);
  EXPECT_EQ(toucher.touches, 1);
  EXPECT_FALSE(ant.is_placement_notice_held());
  const auto hit = physics(world.scene()).raycast({0, 5, 2}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &ant);
}

}  // namespace
}  // namespace fm
