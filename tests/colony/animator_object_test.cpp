#include "colony/animator_object.h"

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/core/scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct ActionCase {
  const char* action;
  std::vector<const char*> on;
  std::vector<const char*> off;
  bool falls_back_to_idle;
};

void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.action; }

class AnimationTable : public ::testing::TestWithParam<ActionCase> {};

TEST_P(AnimationTable, SetsItsParametersAndFallsBackWhereItShould) {
  testing::TestWorld world(0.1f);
  Object& ant = world.scene().create("Ant");
  auto& controller = ant.add_component<Animator>();
  auto& driver = ant.add_component<Animator_Object>();
  for (const char* p : {"idle", "walk", "run", "eat", "attack", "attack0", "turnleft", "turnright", "hit", "launch"}) {
    // Everything starts true, so a false value afterwards was cleared by the driver, while a true
    // one may simply have been left alone.
    controller.set_bool(p, true);
  }
  driver.animate_string = GetParam().action;
  world.frames(1);
  for (const char* p : GetParam().on) EXPECT_TRUE(controller.get_bool(p)) << p;
  for (const char* p : GetParam().off) EXPECT_FALSE(controller.get_bool(p)) << p;
  // With the first frame this makes 0.7 s, long enough for the short actions to have ended.
  world.frames(6);
  // Two cases fail this for different reasons: eat keeps idle off, and dance leaves turnleft on.
  EXPECT_EQ(controller.get_bool("turnleft") == false && controller.get_bool("idle"), GetParam().falls_back_to_idle);
}

// The action lunch drives the parameter launch, and dance matches no action, so its parameters
// keep their starting values.
INSTANTIATE_TEST_SUITE_P(
    Actions, AnimationTable,
    ::testing::Values(ActionCase{"left", {"turnleft"}, {"turnright", "walk", "idle", "run", "eat"}, true},
                      ActionCase{"attack", {"attack"}, {"attack0", "idle", "run", "walk"}, true},
                      ActionCase{"eat", {"eat"}, {"idle", "walk", "run"}, false},
                      ActionCase{"lunch", {"launch"}, {"idle"}, true},
                      ActionCase{"dance", {"idle", "walk", "turnleft"}, {}, false}),
    [](const ::testing::TestParamInfo<ActionCase>& param_info) { return std::string(param_info.param.action); });

TEST(AnimatorObject, WalksAtTheRightSpeedAndTimedActionsEndInIdle) {
  testing::TestWorld world(0.1f);
  Object& ant = world.scene().create("Ant");
  auto& controller = ant.add_component<Animator>();
  auto& driver = ant.add_component<Animator_Object>();
  world.frames(1);
  EXPECT_TRUE(controller.get_bool("walk"));
  EXPECT_FLOAT_EQ(controller.get_float("Speed"), 0.7f);
  driver.is_run = true;
  world.frames(1);
  EXPECT_FLOAT_EQ(controller.get_float("Speed"), 1.4f);

  driver.play("attack", 2.0f);
  // 19 frames are 1.9 s, just short of the 2 s asked for, and two more make 2.1 s; no check falls
  // on 2.0 itself, where rounding could decide.
  world.frames(19);
  EXPECT_EQ(driver.animate_string, "attack");
  world.frames(2);
  EXPECT_EQ(driver.animate_string, "idle");
  EXPECT_FALSE(driver.perament);
}

}  // namespace
}  // namespace fm
