#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct Hatcher : Component {
  float delay = 1.0f;
  std::vector<float> steps;  // game time at each step
  void on_create() override { start_routine(hatch()); }
  Routine hatch() {
    steps.push_back(scene().clock().time());
    co_await wait(delay);
    steps.push_back(scene().clock().time());
    co_await next_frame();
    steps.push_back(scene().clock().time());
  }
};

TEST(Routine, WaitsGameSecondsThenOneFrame) {
  testing::TestWorld world(0.1f);
  auto& hatcher = world.scene().create("Egg").add_component<Hatcher>();
  world.frames(30);
  ASSERT_EQ(hatcher.steps.size(), 3u);
  EXPECT_NEAR(hatcher.steps[1] - hatcher.steps[0], 1.0f, 1e-4f);
  EXPECT_NEAR(hatcher.steps[2] - hatcher.steps[1], 0.1f, 1e-4f);
}

// Two routines of one egg come due in the same frame: the first destroys
// the egg, and the second must not hatch it again.
struct TwiceHatched : Component {
  int* hatched = nullptr;
  void on_create() override {
    start_routine(hatch());
    start_routine(hatch());
  }
  Routine hatch() {
    co_await wait(0.5f);
    ++*hatched;
    destroy(object());
  }
};

TEST(Routine, NoRoutineRunsOnceItsObjectIsToBeDestroyed) {
  testing::TestWorld world(0.1f);
  int hatched = 0;
  world.scene().create("Egg").add_component<TwiceHatched>().hatched = &hatched;
  world.frames(10);
  EXPECT_EQ(hatched, 1);
}

TEST(Routine, ZeroWaitStillResumesInALaterFrame) {
  testing::TestWorld world(0.1f);
  auto& hatcher = world.scene().create("Egg").add_component<Hatcher>();
  hatcher.delay = 0.0f;
  world.frames(1);
  EXPECT_EQ(hatcher.steps.size(), 1u);
  world.frames(1);
  EXPECT_EQ(hatcher.steps.size(), 2u);
}

enum class Ending { destroy_object, destroy_component, deactivate_parent };

const char* name_of(Ending ending) {
  switch (ending) {
    case Ending::destroy_object:
      return "destroy_object";
    case Ending::destroy_component:
      return "destroy_component";
    case Ending::deactivate_parent:
      return "deactivate_parent";
  }
  return "?";
}
void PrintTo(Ending ending, std::ostream* out) { *out << name_of(ending); }

class RoutineEnds : public ::testing::TestWithParam<Ending> {};

TEST_P(RoutineEnds, WithItsObject) {
  testing::TestWorld world(0.1f);
  Object& parent = world.scene().create("Parent");
  Object& egg = world.scene().create("Egg", &parent);
  auto& hatcher = egg.add_component<Hatcher>();
  world.frames(2);
  ASSERT_EQ(hatcher.steps.size(), 1u);
  EXPECT_EQ(world.scene().routines().size(), 1u);

  switch (GetParam()) {
    case Ending::destroy_object:
      destroy(egg);
      break;
    case Ending::destroy_component:
      destroy(hatcher);
      break;
    case Ending::deactivate_parent:
      parent.set_active(false);
      break;
  }
  world.frames(1);
  EXPECT_EQ(world.scene().routines().size(), 0u);
  if (GetParam() == Ending::deactivate_parent) {
    parent.set_active(true);
    world.frames(20);
    EXPECT_EQ(hatcher.steps.size(), 1u) << "a routine that ended stays ended";
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, RoutineEnds,
                         ::testing::Values(Ending::destroy_object, Ending::destroy_component,
                                           Ending::deactivate_parent),
                         [](const ::testing::TestParamInfo<Ending>& param_info) { return name_of(param_info.param); });

TEST(Routine, ARoutineMayStopItsOwnRoutines) {
  struct Quitter : Component {
    int steps = 0;
    void on_create() override { start_routine(run()); }
    Routine run() {
      ++steps;
      co_await next_frame();
      ++steps;
      stop_all_routines();
      co_await next_frame();
      ++steps;
    }
  };
  testing::TestWorld world;
  auto& quitter = world.scene().create("Q").add_component<Quitter>();
  world.frames(5);
  EXPECT_EQ(quitter.steps, 2);
  EXPECT_EQ(world.scene().routines().size(), 0u);
}

TEST(Routine, AFailingRoutineIsLoggedAndEnds) {
  struct Failing : Component {
    void on_create() override { start_routine(run()); }
    Routine run() {
      co_await next_frame();
      throw std::runtime_error("no food here");
    }
  };
  testing::TestWorld world;
  world.scene().create("Failing").add_component<Failing>();
  world.frames(3);
  EXPECT_TRUE(Log::instance().saw(LogLevel::error, "no food here"));
  EXPECT_EQ(world.scene().routines().size(), 0u);
}

}  // namespace
}  // namespace fm
