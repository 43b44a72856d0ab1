#include <gtest/gtest.h>

#include "brood/egg.h"
#include "brood/larva_brain.h"
#include "colony/ant_behaviour_queen.h"
#include "colony/ant_queen_brain.h"
#include "platform/core/event_log.h"
#include "support/brood_world.h"

namespace fm {
namespace {

// A colony world with a queen template, an egg that hatches into a larva,
// and the message ticker.
struct QueenWorld : testing::BroodWorld {
  QueenWorld() : BroodWorld("queen") {
    TemplateLibrary& templates = colony.engine().templates();
    Object& larva = templates.create("larva");
    larva.add_component<Larva_Brain>();
    Object& egg = templates.create("egg");
    egg.tag = "egg";
    egg.add_component<Egg>().larva_prefab = larva;

    auto& brain = queen_template->add_component<Ant_Queen_Brain>();
    queen_template->add_component<Ant_Behaviour_Queen>();
    queen_template->add_component<Animator>();
    queen_template->add_component<Animator_Object>();
    queen_template->add_component<SphereCollider>().is_trigger = true;
    Object& wings = templates.create_child(*queen_template, "Wings");
    brain.wing = wings;
    brain.is_winged = true;
    brain.abdomen = templates.create_child(*queen_template, "Abdomen");
    brain.egg = egg;
    brain.colony = colony.colony;
  }

  // Copies the template and returns the copy's brain. No frame runs in here, so the caste, energy
  // and updating flag are in place before her first one.
  Ant_Queen_Brain& spawn_queen(glm::vec3 position, float energy = 1.0f) {
    Object& queen = colony.scene().instantiate(*queen_template, position, glm::quat(1, 0, 0, 0));
    auto& brain = *queen.get_component<Ant_Queen_Brain>();
    // This caste does not enter her in nest_ant, as the first test below checks.
    brain.set_caste(caste_nest_worker, true);
    brain.enegy_level = energy;
    brain.is_updating = true;
    return brain;
  }
  std::vector<Egg*> eggs() { return colony.scene().find_components<Egg>(); }

  // Leaves the queen free (nothing queued) with a needs update due now.
  void free_before_an_update(Ant_Queen_Brain& queen) {
    // The frame comes first so that what she does in it cannot overwrite the state and timers set
    // below.
    colony.frames(1);
    queen.state_list.clear();
    queen.state = st_wait;
    // The long wait keeps her from moving on by herself, so the needs update, due after 0.01 s,
    // comes first.
    queen.timer = 100.0f;
    queen.update_params_timer = 0.01f;
  }
};

TEST(Queen, IdlesBySleepingTenSeconds) {
  QueenWorld world;
  Ant_Queen_Brain& queen = world.spawn_queen({200, 0, 200});
  world.colony.frames(3);
  EXPECT_EQ(queen.state, st_sleep);
  EXPECT_EQ(queen.state_list, std::vector<int>{st_sleep});
  // Three frames have already run, so the timer may stand a little under ten.
  EXPECT_NEAR(queen.sleep_timer, 10.0f, 0.2f);
  EXPECT_TRUE(world.colony.colony->nest_ant.empty()) << "the main queen stands in no caste list";
}

TEST(Queen, LaysAtEveryNeedsUpdateWhileFreeAndItsEggsHatch) {
  QueenWorld world;
  Ant_Queen_Brain& queen = world.spawn_queen({200, 0, 200});
  world.free_before_an_update(queen);
  const float asked_at = world.colony.scene().clock().time();
  ASSERT_TRUE(world.colony.run_until([&] { return !world.eggs().empty(); }, 3.0f));
  EXPECT_NEAR(world.colony.scene().clock().time() - asked_at, 1.0f, 0.2f) << "one second after the needs update";
  EXPECT_NEAR(queen.enegy_level, 0.7f, 1e-5f) << "0.1 for the update, 0.2 for the egg";
  EXPECT_EQ(queen.state, st_sleep);
  EXPECT_EQ(world.info->current_message_list, (std::vector<int>{0, 2}));
  Egg* egg = world.eggs().front();
  EXPECT_FALSE(egg->is_prefab);
  EXPECT_EQ(egg->object().tag, "egg");

  Ref<Object> laid(egg->object());
  const float laid_at = world.colony.scene().clock().time();
  ASSERT_TRUE(world.colony.run_until([&] { return !laid; }, 91.0f));
  const float hatched_after = world.colony.scene().clock().time() - laid_at;
  EXPECT_GE(hatched_after, 30.0f - 0.1f);
  EXPECT_LE(hatched_after, 90.0f + 0.1f);
  EXPECT_FALSE(world.colony.scene().find_components<Larva_Brain>().empty());
  EXPECT_NE(std::find(world.info->current_message_list.begin(), world.info->current_message_list.end(), 3),
            world.info->current_message_list.end());
  EXPECT_GE(world.eggs().size(), 1u) << "she went on laying in her free moments";
}

TEST(Queen, AtLowEnergyLaysOnceMoreAndThenNoMore) {
  QueenWorld world;
  Ant_Queen_Brain& queen = world.spawn_queen({200, 0, 200}, 0.15f);
  world.free_before_an_update(queen);
  ASSERT_TRUE(world.colony.run_until([&] { return !world.eggs().empty(); }, 3.0f));
  world.colony.frames(1);
  // 0.15 less 0.1 for the update leaves 0.05, which still allows an egg; its 0.2 then takes her to
  // -0.15.
  EXPECT_NEAR(queen.enegy_level, -0.15f, 1e-5f) << "no floor until the next update";
  // The condition never holds, so this just lets 25 s pass, time enough for further needs updates.
  world.colony.run_until([] { return false; }, 25.0f);
  EXPECT_EQ(queen.enegy_level, 0.0f);
  // Eggs and larvae are added up so that the single egg counts once in either form.
  EXPECT_EQ(world.eggs().size() + world.colony.scene().find_components<Larva_Brain>().size(), 1u);
}

TEST(Queen, IgnoresFoodAndMarkersAndCanBeSentElsewhere) {
  QueenWorld world;
  Ant_Queen_Brain& queen = world.spawn_queen({200, 0, 200});
  world.colony.frames(3);
  const std::vector<int> queue = queen.state_list;
  Object& apple = world.colony.spawn_apple({300, 0, 300});
  Object& marker = world.colony.scene().instantiate(*world.colony.trail);
  marker.get_component<Pheromon>()->targetObject = apple;
  world.colony.frames(1);
  queen.on_trigger_enter(*apple.get_component<Collider>());
  queen.on_trigger_enter(*marker.get_component<Collider>());
  EXPECT_EQ(queen.state_list, queue);

  Object& held = world.colony.scene().create("Held");
  held.set_parent(queen.mandidel_transform ? queen.mandidel_transform.get() : &queen.object(), false);
  queen.current_object_in_mandibula = held;
  Ref<Object> held_ref(held);
  queen.call_for_new_queen_pos({210, 0, 210});
  EXPECT_EQ(queen.state_list, (std::vector<int>{st_go_to, st_sleep})) << "the trip ends with Idle";
  EXPECT_EQ(queen.navigate_dist_list, std::vector<float>{5.0f});
  // One frame after the order, the object she held must be gone: she does not take it along.
  world.colony.frames(1);
  EXPECT_FALSE(held_ref);

  queen.remove_wings();
  EXPECT_FALSE(queen.is_winged);
  EXPECT_FALSE(queen.wing->is_active_self());
}

// In a world where the queen is fed, a worker brings her a stored piece when
// she runs low, and she lays again.
TEST(Queen, AFedQueenGetsStoredFoodAndLaysAgain) {
  QueenWorld world;
  world.colony.colony->queen_fed = true;
  world.colony.colony->nest_chambers = {{205, 0, 205}};
  Ant_Brain& worker = world.colony.spawn_ant({210, 0, 200}, caste_nest_worker);
  Object& piece = world.colony.scene().instantiate(*world.colony.apple_piece, {215, 0, 200}, glm::quat(1, 0, 0, 0));
  world.colony.colony->food.emplace_back(&piece);
  Ant_Queen_Brain& queen = world.spawn_queen({200, 0, 200}, 0.0f);
  world.colony.frames(1);
  // With an empty queue and a wandering state the worker is free to be called when the queen's
  // update finds her at zero energy.
  worker.state_list.clear();
  worker.state = st_walk_around;
  queen.update_params_timer = 0.01f;
  // Each stage has its own limit, so a failure shows whether the call, the feeding or the laying
  // went wrong.
  ASSERT_TRUE(world.colony.run_until([&] { return worker.is_feeding(queen.object()); }, 1.0f)) << "called";
  ASSERT_TRUE(world.colony.run_until([&] { return queen.enegy_level > 0.5f; }, 120.0f)) << "fed";
  EXPECT_EQ(event_log(world.colony.scene()).count("food consumed"), 1);
  EXPECT_TRUE(world.colony.run_until([&] { return !world.eggs().empty(); }, 60.0f)) << "laying again";
}

// Her needs check comes every ten seconds or so; a long trip survives it.
TEST(Queen, SentFarByTheNestViewSheGetsThere) {
  QueenWorld world;
  Ant_Queen_Brain& queen = world.spawn_queen({200, 0, 200});
  world.colony.frames(3);
  const glm::vec3 far_place{200, 0, 290};
  queen.call_for_new_queen_pos(far_place);
  // She has 290 - 200 = 90 units to go. Her distance is looked at after every 50 frames, for at
  // most 60 rounds, so needs updates fall during the trip.
  for (int second = 0; second < 60 && glm::distance(queen.object().position(), far_place) > 5.0f; ++second) {
    world.colony.frames(50);
  }
  EXPECT_LE(glm::distance(queen.object().position(), far_place), 5.5f);
}

}  // namespace
}  // namespace fm
