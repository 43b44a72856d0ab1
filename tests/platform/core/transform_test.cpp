#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

void expect_near(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, AxesFollowTheWorldConvention) {
  expect_near(euler_degrees({0, 90, 0}) * vec_forward, {1, 0, 0});   // turning right faces +x
  expect_near(euler_degrees({-90, 0, 0}) * vec_forward, {0, 1, 0});  // pitching up
  expect_near(look_rotation({0, 0, -1}) * vec_right, {-1, 0, 0});
  for (const glm::vec3 degrees : {glm::vec3(10, 20, 30), glm::vec3(350, 5, 90), glm::vec3(0, 270, 0)}) {
    const glm::quat q = euler_degrees(degrees);
    const glm::quat back = euler_degrees(to_euler_degrees(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
  }
}

TEST(Transform, ChildrenFollowParentsAndReparentingKeepsTheWorldPlacement) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Object& ant = scene.create("Ant");
  Object& mandibles = scene.create("Mandibles", &ant);
  mandibles.set_local_position({0, 0, 1});
  ant.set_position({10, 0, 0});
  ant.set_euler_angles({0, 90, 0});
  ant.set_local_scale(glm::vec3(2));
  expect_near(mandibles.position(), {12, 0, 0});
  expect_near(mandibles.forward(), {1, 0, 0});

  Object& piece = scene.create("Piece");
  piece.set_position({12, 0, 0});
  piece.set_parent(&mandibles);
  expect_near(piece.position(), {12, 0, 0});
  expect_near(piece.local_position(), {0, 0, 0});
  ant.set_position({20, 0, 0});
  expect_near(piece.position(), {22, 0, 0});  // a held piece moves with its holder

  piece.set_parent(nullptr);
  expect_near(piece.position(), {22, 0, 0});
  ant.translate({5, 0, 0});
  expect_near(piece.position(), {22, 0, 0});
  expect_near(ant.inverse_transform_point(ant.transform_point({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, ParentingRefusesCycles) {
  testing::TestWorld world;
  Object& a = world.scene().create("A");
  Object& b = world.scene().create("B", &a);
  a.set_parent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(b.path(), "A/B");
}

}  // namespace
}  // namespace fm
