#include "wildlife/wasp.h"

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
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

}  // namespace
}  // namespace fm
