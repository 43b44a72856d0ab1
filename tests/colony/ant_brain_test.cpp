#include <gtest/gtest.h>

#include "colony/colony_world.h"
#include "platform/core/log.h"

namespace fm {
namespace {

using testing::ColonyWorld;

// A decision layer that always asks for the same plan, to watch the queue.
struct Fixed_Plan : Ant_Behaviour {
  // State codes to queue, in order. Idle acts on st_sleep and st_walk_around and passes over other
  // codes without a word.
  std::vector<int> plan;
  // Counts the calls to Idle, so a test can tell one long plan from several decisions.
  int asked = 0;
  void Idle() override {
    ++asked;
    for (int code : plan) {
      if (code == st_sleep) a->Sleep(0.2f);
      if (code == st_walk_around) a->walk_around();
    }
  }
};

TEST(AntBrain, ANewAntWaitsATenthOfASecondThenAsksForWork) {
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  EXPECT_EQ(ant.state, st_wait);
  colony.frames(1);  // 0.05 s
  EXPECT_EQ(ant.state, st_wait);
  EXPECT_TRUE(ant.state_list.empty());
  colony.frames(1);  // 0.1 s: the wait is over
  EXPECT_EQ(ant.state, st_walk_around) << "a first decision always walks";
  EXPECT_EQ(ant.caste_vgl, 1);
}

TEST(AntBrain, StopThenGoToRunsOneFrameOfStopFirst) {
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  // 0.15 s, which is past the opening wait of 0.1 s, so the ant is already walking when it is
  // stopped.
  colony.frames(3);
  const glm::vec3 p{220, 0, 200};
  ant.stop();
  ant.go_to(p, 5.0f);
  EXPECT_EQ(ant.state, st_stop);
  // The stop is the current state at once, while the journey waits in state_list. Its target and
  // distance already sit in two lists of their own.
  EXPECT_EQ(ant.state_list, std::vector<int>{st_go_to});
  EXPECT_EQ(ant.destiantion_list, std::vector<glm::vec3>{p});
  EXPECT_EQ(ant.navigate_dist_list, std::vector<float>{5.0f});
  const glm::vec3 start = ant.object().position();
  colony.frames(1);
  EXPECT_EQ(ant.state, st_go_to);
  colony.frames(1);
  EXPECT_EQ(ant.object().position(), start) << "the first frame of a journey only starts it";
  colony.frames(1);
  EXPECT_NE(ant.object().position(), start);
  ASSERT_TRUE(colony.run_until([&] { return ant.destiantion_list.empty(); }, 30.0f));
  EXPECT_LE(glm::distance(ant.object().position(), p), 4.0f + 0.3f) << "on the surface it arrives at 4 m";
}

TEST(AntBrain, AQueueThatRunsDryKeepsItsNewHead) {
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  auto& plan = ant.object().add_component<Fixed_Plan>();
  plan.plan = {st_sleep, st_walk_around};
  colony.frames(1);
  // Still inside the 0.1 s wait, so the first decision already comes from the plan and not from
  // the Ant_Behaviour that the worker template brings.
  ant.ant_brain = &plan;
  plan.init_ant_brain(&ant);
  ASSERT_TRUE(colony.run_until([&] { return ant.state == st_sleep; }, 1.0f));
  // The sleep is the current state and also still the head of the queue, which is why it runs a
  // second time.
  EXPECT_EQ(ant.state_list, (std::vector<int>{st_sleep, st_walk_around}));
  ASSERT_TRUE(colony.run_until([&] { return ant.state == st_walk_around; }, 10.0f));
  // 0.1 s of waiting, the short sleep asked for, then the same sleep again
  // for sleep_time, because the head taken after the decision stayed queued.
  EXPECT_NEAR(colony.scene().clock().time(), 0.1f + 0.2f + ant.sleep_time, 0.11f);
  // One decision accounts for both sleeps; a higher count would mean the queue had been refilled
  // in between.
  EXPECT_EQ(plan.asked, 1);
}

struct BusyCase {
  int state;
  std::vector<int> queue;
  bool busy;
};

TEST(AntBrain, IsBusyOnlyWithAQueueAndNotWalking) {
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  // State and queue are written directly and no frame runs in between, so the answer depends on
  // these two values alone.
  for (const BusyCase& c : {BusyCase{st_walk_around, {st_go_to}, false}, BusyCase{st_sleep, {}, false},
                            BusyCase{st_go_to, {st_release}, true}, BusyCase{st_wait, {st_walk_around}, true}}) {
    ant.state = c.state;
    ant.state_list = c.queue;
    EXPECT_EQ(ant.is_busy(), c.busy) << "state " << c.state;
  }
}

TEST(AntBrain, ChargeRaisesTheNeedsAndLayingEggsSpendsEnergyWithoutAFloor) {
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  colony.frames(3);
  ant.enegy_level = 0.2f;
  ant.power_level = 0.1f;
  ant.health_level = 0.8f;
  ant.stop();
  ant.charge(1.0f, true);
  // An egg costs 0.2 energy: after the charge to 1.0, two of them leave 0.6, and further down one
  // egg takes 0.1 to -0.1.
  ant.lay_egg(0.0f, 1.0f);
  ant.lay_egg(0.0f, 1.0f);
  // Keeps the queue occupied, so no new decision interferes while the levels are read.
  ant.Sleep(100.0f);
  colony.frames(2);
  EXPECT_EQ(ant.enegy_level, 1.0f);
  EXPECT_EQ(ant.power_level, 1.0f);
  EXPECT_EQ(ant.health_level, 1.0f);
  colony.frames(2);
  EXPECT_NEAR(ant.enegy_level, 0.6f, 1e-5f);
  ant.enegy_level = 0.1f;
  ant.stop();
  ant.lay_egg(0.0f, 1.0f);
  ant.Sleep(100.0f);
  colony.frames(2);
  EXPECT_NEAR(ant.enegy_level, -0.1f, 1e-5f) << "floored only by the next needs update";
}

TEST(AntBrain, NeedsDecayEveryTenSecondsAndATiredForagerGoesHome) {
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  colony.frames(1);
  // One second more than the ten between updates. The first update takes 0.1 from energy and 0.2
  // from power and leaves health alone.
  colony.run_until([&] { return ant.enegy_level < 1.0f; }, 11.0f);
  EXPECT_NEAR(ant.enegy_level, 0.9f, 1e-5f);
  EXPECT_NEAR(ant.power_level, 0.8f, 1e-5f);
  EXPECT_EQ(ant.health_level, 1.0f);

  ant.enegy_level = 0.05f;
  ant.stop();
  colony.frames(1);  // an empty queue and a walk: not busy
  ASSERT_TRUE(colony.run_until([&] { return ant.state == st_stop; }, 12.0f));
  EXPECT_EQ(ant.state_list, (std::vector<int>{st_go_to, st_sleep, st_charge, st_go_to, st_walk_around}));
  ASSERT_TRUE(colony.run_until([&] { return ant.state == st_charge || ant.enegy_level == 1.0f; }, 120.0f));
  colony.frames(1);
  EXPECT_EQ(ant.enegy_level, 1.0f);
}

TEST(AntBrain, NestWorkersWithoutWorkSleepAndSometimesWalk) {
  ColonyWorld colony;
  // With a single chamber the worker's destination can be predicted exactly.
  colony.colony->nest_chambers = {{150, 0, 150}};
  Ant_Brain& worker = colony.spawn_ant({150, 0, 150}, caste_nest_worker);
  EXPECT_EQ(worker.current_destination, glm::vec3(150, 0, 150));
  EXPECT_EQ(colony.colony->nest_ant.size(), 1u);
  auto& decision = *worker.object().get_component<Ant_Behaviour>();
  colony.frames(1);
  decision.first_timer = true;
  int slept = 0;
  for (int i = 0; i < 40; ++i) {
    // Each round starts from the same empty queue, so the 40 decisions can be counted
    // independently.
    worker.state_list.clear();
    worker.state = st_wait;
    worker.Idle();
    const bool sleeps = worker.state_list == std::vector<int>{st_sleep, st_walk_around} && worker.state == st_stop;
    const bool walks = worker.state_list.back() == st_walk_around;
    EXPECT_TRUE(walks);
    slept += sleeps;
  }
  // Nine in ten of 40 is 36. The bounds accept 26 to 39, so chance has room, but at least one
  // decision must differ from the sleeping plan.
  EXPECT_GT(slept, 25) << "nine in ten decisions sleep";
  EXPECT_LT(slept, 40);
}

}  // namespace
}  // namespace fm

namespace fm {
namespace {

TEST(AntBrain, AnAntMissingItsWorldOrItsTargetsKeepsGoing) {
  testing::TestWorld world(0.05f);
  Object& ant = world.scene().create("Lost ant");
  ant.set_position({0, 0, 100});
  auto& brain = ant.add_component<Ant_Brain>();
  ant.add_component<Ant_Behaviour>();
  brain.is_updating = true;
  Log::instance().clear_recent();
  world.frames(1);
  EXPECT_TRUE(Log::instance().saw(LogLevel::warning, "has no terrain"));
  EXPECT_TRUE(Log::instance().saw(LogLevel::warning, "has no navigation agent"));

  Object& gone = world.scene().create("Gone");
  // The targets are queued while the object still exists and it is destroyed before the next
  // frame, so these states find their target gone only when they run.
  brain.stop();
  brain.go_to_living_object(&gone, 1.0f);
  brain.turn_to(&gone, 0.2f);
  brain.feed(&gone);
  brain.grub(&gone, 0.1f);
  brain.get_grabbale_object(&gone);
  brain.attack_enemy(&gone);
  brain.go_to({0, 0, 10}, 2.0f);  // into the nest region, with no agent
  destroy(gone);
  world.engine().run_for(30.0);
  EXPECT_EQ(brain.state, st_walk_around) << "every state ended and the ant went back to walking about";
}

}  // namespace
}  // namespace fm
