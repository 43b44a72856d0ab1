#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_system.h"
#include "support/test_world.h"

namespace fm {
namespace {

using Journal = std::vector<std::string>;

struct Recorder : Component {
  Journal* journal = nullptr;
  int value = 0;
  void on_create() override {
    journal->push_back("create " + std::to_string(value));
    start_routine(every_frame());
  }
  void fixed_tick() override { journal->push_back("fixed"); }
  void tick() override { journal->push_back("tick"); }
  void late_tick() override { journal->push_back("late"); }
  Routine every_frame() {
    for (;;) {
      co_await next_frame();
      journal->push_back("routine");
    }
  }
};

struct StepRecorder : SceneSystem {
  Journal* journal = nullptr;
  void after_fixed_tick(float) override { journal->push_back("physics"); }
  void after_tick(float) override { journal->push_back("agents"); }
  void end_of_frame() override { journal->push_back("end"); }
};

TEST(FrameOrder, OneFrameRunsItsStepsInOrder) {
  // 0.05 s frames with a 0.02 s fixed step: two physics ticks in the first
  // frame, then three when the left-over time adds up.
  testing::TestWorld world(0.05f);
  Journal journal;
  world.scene().system<StepRecorder>().journal = &journal;
  Object& object = world.scene().create("Recorder");
  auto& recorder = object.add_component<Recorder>();
  recorder.journal = &journal;
  recorder.value = 7;

  world.frames(1);
  EXPECT_EQ(journal, (Journal{"create 7", "fixed", "physics", "fixed", "physics", "tick", "agents", "late", "end"}));

  journal.clear();
  world.frames(1);
  EXPECT_EQ(journal, (Journal{"fixed", "physics", "fixed", "physics", "fixed", "physics", "tick", "agents", "routine",
                              "late", "end"}));
}

TEST(FrameOrder, AtFourTimesSpeedADrawnFrameSimulatesFourOrdinaryFramesAndFollowsOnce) {
  // 0.02 s frames: at x4 each simulated frame still lasts 0.02 s with one
  // physics step, as at x1; cameras follow once, before the one drawing.
  testing::TestWorld world(0.02f);
  Journal journal;
  world.scene().system<StepRecorder>().journal = &journal;
  auto& recorder = world.scene().create("Recorder").add_component<Recorder>();
  recorder.journal = &journal;
  world.frames(1);
  journal.clear();
  world.engine().game_speed().set_speed(4.0f);
  const double before = world.engine().clock().time_precise();
  world.frames(1);
  const Journal one{"fixed", "physics", "tick", "agents", "routine"};
  Journal expected;
  for (int i = 0; i < 4; ++i) {
    expected.insert(expected.end(), one.begin(), one.end());
    if (i < 3) expected.push_back("end");
  }
  expected.insert(expected.end(), {"late", "end"});
  EXPECT_EQ(journal, expected);
  EXPECT_NEAR(world.engine().clock().time_precise() - before, 0.08, 1e-6);
  EXPECT_NEAR(world.engine().clock().frame_time(), 0.02, 1e-6);
}

TEST(FrameOrder, CreationRunsBeforeFirstTickNotInsideTheCopy) {
  testing::TestWorld world;
  Journal journal;
  Object& prototype = world.engine().templates().create("recorder");
  prototype.add_component<Recorder>().journal = &journal;

  Object& copy = world.scene().instantiate(prototype);
  EXPECT_TRUE(journal.empty()) << "the copier may still set fields";
  copy.get_component<Recorder>()->value = 42;
  world.frames(1);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), "create 42");
  EXPECT_TRUE(prototype.get_component<Recorder>()->value == 0) << "the template itself never runs";
}

TEST(FrameOrder, ObjectsMadeDuringCreationAreCreatedInTheSamePass) {
  struct Spawner : Component {
    Journal* journal = nullptr;
    void on_create() override {
      auto& child = scene().create("Spawned").add_component<Recorder>();
      child.journal = journal;
      child.value = 2;
    }
  };
  testing::TestWorld world;
  Journal journal;
  world.scene().create("Spawner").add_component<Spawner>().journal = &journal;
  world.frames(1);
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0], "create 2");
  EXPECT_EQ(journal[1], "fixed");
}

// A system that makes another system while it is stepped: the list of
// systems grows under the step, which must go on safely.
struct Spawning : SceneSystem {
  Scene& scene;
  int made = 0;
  explicit Spawning(Scene& s) : scene(s) {}
  struct Later : SceneSystem {
    int steps = 0;
    void after_tick(float) override { ++steps; }
  };
  void after_tick(float) override {
    scene.system<Later>();
    ++made;
  }
};

TEST(FrameOrder, ASystemMadeWhileSystemsAreSteppedJoinsSafely) {
  testing::TestWorld world;
  world.scene().system<Spawning>(world.scene());
  world.frames(3);
  ASSERT_NE(world.scene().find_system<Spawning::Later>(), nullptr);
  EXPECT_GE(world.scene().find_system<Spawning::Later>()->steps, 2);
}

TEST(FrameOrder, InactiveAndDisabledComponentsDoNotTick) {
  testing::TestWorld world;
  Journal journal;
  Object& parent = world.scene().create("Parent");
  Object& child = world.scene().create("Child", &parent);
  auto& recorder = child.add_component<Recorder>();
  recorder.journal = &journal;
  parent.set_active(false);
  world.frames(2);
  EXPECT_TRUE(journal.empty()) << "no creation hook until the object is shown";

  parent.set_active(true);
  world.frames(1);
  EXPECT_EQ(journal.front(), "create 0");
  EXPECT_NE(std::find(journal.begin(), journal.end(), "tick"), journal.end());

  journal.clear();
  recorder.enabled = false;
  world.frames(1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "tick"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "routine"), 1) << "routines go on while disabled";
}

}  // namespace
}  // namespace fm
