#include <gtest/gtest.h>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct Toucher : Component {
  int touches = 0;
  void on_trigger_enter(Collider&) override { ++touches; }
};

// The centres are 2 apart and the radii add up to 1 + 2 = 3, so the spheres overlap from the
// start. The counter is never reset, so each later check for 1 also covers the steps before it.
TEST(TriggerContacts, AnOngoingOverlapIsNotNewWhenAShapeIsRebuilt) {
  testing::TestWorld world;
  Object& apple = world.scene().create("Apple");
  apple.add_component<SphereCollider>().radius = 1.0f;
  Object& ant = world.scene().create("Ant");
  ant.set_position({0, 0, 2});
  auto& capsule = ant.add_component<CapsuleCollider>();
  auto& sense = ant.add_component<SphereCollider>();
  sense.is_trigger = true;
  sense.radius = 2.0f;
  auto& toucher = ant.add_component<Toucher>();
  world.frames(3);
  EXPECT_EQ(toucher.touches, 1);
  ant.translate({0.01f, 0, 0});
  world.frames(3);
  EXPECT_EQ(toucher.touches, 1) << "moved";
  capsule.enabled = false;
  world.frames(3);
  EXPECT_EQ(toucher.touches, 1) << "sibling disabled";
  // Even at 0.95 of its radius the apple gives a reach of 0.95 + 2 = 2.95 over a distance of about
  // 2, so the overlap goes on and must not count again.
  apple.set_local_scale({0.95f, 1.0f, 0.95f});
  world.frames(3);
  EXPECT_EQ(toucher.touches, 1) << "scale";
}

}  // namespace
}  // namespace fm
