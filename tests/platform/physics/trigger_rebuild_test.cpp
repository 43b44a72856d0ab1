#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct Toucher : Component {
  int touches = 0;
  void on_trigger_enter(Collider&) override { ++touches; }
};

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
  apple.set_local_scale({0.95f, 1.0f, 0.95f});
  world.frames(3);
  EXPECT_EQ(toucher.touches, 1) << "scale";
}

}  // namespace
}  // namespace fm

namespace fm {
namespace {

// How often a sense of radius 1 at `at` is touched by one solid made at
// the origin by `make`.
template <class Make>
int touches_of_a_sense_at(glm::vec3 at, Make make) {
  testing::TestWorld world;
  make(world.scene().create("Solid"));
  Object& sense = world.scene().create("Sense");
  sense.set_position(at);
  auto& sphere = sense.add_component<SphereCollider>();
  sphere.is_trigger = true;
  sphere.radius = 1.0f;
  auto& toucher = sense.add_component<Toucher>();
  world.frames(2);
  return toucher.touches;
}

struct CapsuleCase {
  glm::vec3 sphere_at;
  float capsule_yaw;  // degrees
  bool touches;
};

void PrintTo(const CapsuleCase& c, std::ostream* out) {
  *out << "(" << c.sphere_at.x << ", " << c.sphere_at.z << ") yaw " << c.capsule_yaw;
}

class SenseMeetsCapsule : public ::testing::TestWithParam<CapsuleCase> {};

// A sense of radius 1 and a capsule 4 long with radius 0.5 lying along its
// object's forward axis: they touch within 1.5 of the capsule's core.
TEST_P(SenseMeetsCapsule, TouchesExactlyWithinReachOfTheCore) {
  const int touches = touches_of_a_sense_at(GetParam().sphere_at, [&](Object& ant) {
    ant.set_euler_angles({0, GetParam().capsule_yaw, 0});
    auto& body = ant.add_component<CapsuleCollider>();
    body.radius = 0.5f;
    body.height = 4.0f;
    body.direction = 2;
  });
  EXPECT_EQ(touches, GetParam().touches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Places, SenseMeetsCapsule,
                         ::testing::Values(CapsuleCase{{0, 0, 2.9f}, 0, true}, CapsuleCase{{0, 0, 3.1f}, 0, false},
                                           CapsuleCase{{1.4f, 0, 0}, 0, true}, CapsuleCase{{1.6f, 0, 0}, 0, false},
                                           CapsuleCase{{2.9f, 0, 0}, 90, true}, CapsuleCase{{0, 0, 2.9f}, 90, false}));

}  // namespace
}  // namespace fm

namespace fm {
namespace {

struct BoxCase {
  glm::vec3 sphere_at;
  float box_yaw;
  bool touches;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
  *out << "(" << c.sphere_at.x << ", " << c.sphere_at.z << ") yaw " << c.box_yaw;
}

class SenseMeetsBox : public ::testing::TestWithParam<BoxCase> {};

// A sense of radius 1 and a 4 by 2 by 2 box: they touch within 1 of its faces.
TEST_P(SenseMeetsBox, TouchesExactlyWithinReachOfTheFaces) {
  const int touches = touches_of_a_sense_at(GetParam().sphere_at, [&](Object& piece) {
    piece.set_euler_angles({0, GetParam().box_yaw, 0});
    piece.add_component<BoxCollider>().size = {4, 2, 2};
  });
  EXPECT_EQ(touches, GetParam().touches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Places, SenseMeetsBox,
                         ::testing::Values(BoxCase{{2.9f, 0, 0}, 0, true}, BoxCase{{3.1f, 0, 0}, 0, false},
                                           BoxCase{{2.6f, 0, 1.6f}, 0, true}, BoxCase{{2.8f, 0, 1.8f}, 0, false},
                                           BoxCase{{0, 0, 2.9f}, 90, true}, BoxCase{{2.9f, 0, 0}, 90, false}));

}  // namespace
}  // namespace fm
