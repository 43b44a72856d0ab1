#include "wildlife/wasp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/models/model_library.h"
#include "support/test_world.h"

namespace fm {
namespace {

// Whether this build carries the wasp's animation harness: debug builds do,
// the ci and release builds (NDEBUG) leave it out.
#ifdef NDEBUG
constexpr bool harness_built = false;
#else
constexpr bool harness_built = true;
#endif

// Key 1 is also the player's "follow me" order: outside a debug build it
// must leave every wasp as it was, even one with its harness switched on.
TEST(Wasp, HoldingKeyOneChangesItsAnimationOnlyInADebugBuild) {
  testing::TestWorld world;
  Object& body = world.scene().create("Wasp");
  const Animator& animator = body.add_component<Animator>();
  body.add_component<Wasp>().key_harness = true;
  world.frames(1);

  Input& input = world.scene().system<Input>();
  input.set_key(Key::num1, true);
  world.frames(50);  // a second
  input.set_key(Key::num1, false);
  world.frames(1);

  EXPECT_EQ(animator.get_bool("walk"), harness_built);
  for (const char* parameter : {"takeoff", "fly", "attack", "landing", "hit", "die", "idle"}) {
    EXPECT_FALSE(animator.get_bool(parameter)) << parameter;
  }
}

// The lowest point of a model's parts: a sphere's exactly, the other unit
// shapes by their rims (radius 1 at y 0 and, but for the disc, y 1).
float lowest_point(const std::vector<ModelPart>& parts) {
  float lowest = 1e9f;
  for (const ModelPart& part : parts) {
    const glm::mat4& m = part.transform;
    if (part.primitive == Primitive::sphere || part.primitive == Primitive::sphere_low) {
      lowest = std::min(lowest, m[3].y - glm::length(glm::vec3(m[0].y, m[1].y, m[2].y)));
      continue;
    }
    for (int i = 0; i < 24; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / 24.0f;
      for (float y : {0.0f, part.primitive == Primitive::disc ? 0.0f : 1.0f})
        lowest = std::min(lowest, (m * glm::vec4(std::cos(a), y, std::sin(a), 1.0f)).y);
    }
  }
  return lowest;
}

// The model of `kind` posed by an animator with `parameter` on, eased in.
std::vector<ModelPart> posed(ModelKind kind, const char* parameter, float seconds = 3.0f) {
  testing::TestWorld world;
  Object& body = world.scene().create("Creature");
  Animator& animator = body.add_component<Animator>();
  animator.set_bool(parameter, true);
  world.frames(static_cast<int>(seconds / 0.02f));
  std::vector<ModelPart> parts;
  build_model(kind, &animator, true, parts);
  return parts;
}

// Dead on its back every creature lies on the ground it died on: not
// sunk under it (the wasp's body went 0.3 m under), nor hanging over it.
TEST(DyingPose, EveryCreatureLiesOnTheGround) {
  for (ModelKind kind : {ModelKind::ant_worker, ModelKind::ant_soldier, ModelKind::ant_queen, ModelKind::ant_male,
                         ModelKind::beetle, ModelKind::spider, ModelKind::wasp}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const float lowest = lowest_point(posed(kind, "die"));
    EXPECT_GT(lowest, -0.05f);
    EXPECT_LT(lowest, 0.15f);
  }
}

// A walking wasp moves its legs.
TEST(WaspModel, WalkingMovesItsLegs) {
  const std::vector<ModelPart> standing = posed(ModelKind::wasp, "idle", 1.3f);
  const std::vector<ModelPart> walking = posed(ModelKind::wasp, "walk", 1.3f);
  ASSERT_EQ(standing.size(), walking.size());
  float moved = 0.0f;
  for (size_t i = 0; i < standing.size(); ++i)
    moved = std::max(moved, glm::distance(glm::vec3(standing[i].transform[3]), glm::vec3(walking[i].transform[3])));
  EXPECT_GT(moved, 0.02f);
}

}  // namespace
}  // namespace fm
