#include <gtest/gtest.h>

#include "brood/larva_brain.h"
#include "platform/core/event_log.h"
#include "support/brood_world.h"

namespace fm {
namespace {

struct LarvaWorld : testing::BroodWorld {
  LarvaWorld() : BroodWorld("young queen") { queen_template->add_component<Ant_Brain>(); }

  Larva_Brain& spawn_larva(glm::vec3 position, float food) {
    Object& larva = colony.scene().create("Larva");
    larva.set_position(position);
    auto& brain = larva.add_component<Larva_Brain>();
    larva.add_component<Grabable_Object>();
    // The fields are filled in before any frame runs, so the larva's first update already finds
    // its food and both species.
    brain.is_prefab = false;
    brain.food = food;
    brain.species = colony.worker;
    brain.queen_species = queen_template;
    return brain;
  }

  Object& store_piece(glm::vec3 position) {
    // glm::quat takes w first, so this is the identity rotation.
    Object& piece = colony.scene().instantiate(*colony.apple_piece, position, glm::quat(1, 0, 0, 0));
    // The food list is what makes a piece part of the store; errands choose their piece from
    // there.
    colony.colony->food.emplace_back(&piece);
    return piece;
  }
};

struct PupationCase {
  float food;
  // Which ant is expected: a larva with food left over after growing becomes a queen, one that has
  // used it up a forager.
  bool queen;
};

void PrintTo(const PupationCase& c, std::ostream* out) { *out << c.food << " food"; }

class Pupation : public ::testing::TestWithParam<PupationCase> {};

TEST_P(Pupation, TenFedStepsThenAnAntFiveSecondsLater) {
  LarvaWorld world;
  Larva_Brain& larva = world.spawn_larva({200, 0, 200}, GetParam().food);
  // The larva is gone after pupation, so its end is watched through a Ref; the plain reference
  // must not be used from then on.
  Ref<Object> alive(larva.object());
  world.colony.frames(1);
  EXPECT_EQ(world.colony.colony->larva.size(), 1u);
  // Ten steps bring growth to 1.0, and the limit allows one second beyond their 100 s.
  ASSERT_TRUE(world.colony.run_until([&] { return larva.growth >= 1.0f; }, 101.0f));
  EXPECT_NEAR(world.colony.scene().clock().time(), 100.0f, 0.2f) << "ten steps of 10 s";
  // Every fed step adds 2.75 to the scale, so it ends at 1 + 27.5 = 28.5.
  EXPECT_NEAR(larva.object().local_scale().x, 1.0f + 10 * 2.75f, 1e-3f);
  ASSERT_TRUE(world.colony.run_until([&] { return !alive; }, 6.0f));
  EXPECT_NEAR(world.colony.scene().clock().time(), 105.0f, 0.2f) << "pupation takes 5 s";
  EXPECT_EQ(world.colony.colony->queen_ant.size(), GetParam().queen ? 1u : 0u);
  EXPECT_EQ(world.colony.colony->fouragier_ant.size(), GetParam().queen ? 0u : 1u);
  EXPECT_NE(std::find(world.info->current_message_list.begin(), world.info->current_message_list.end(), 4),
            world.info->current_message_list.end());
  world.colony.frames(1);
  world.colony.colony->update_larva_list();
  EXPECT_TRUE(world.colony.colony->larva.empty());
}

// 10 food leaves 7 after ten steps; 3 leaves nothing.
INSTANTIATE_TEST_SUITE_P(Food, Pupation, ::testing::Values(PupationCase{10.0f, true}, PupationCase{3.0f, false}));

TEST(Larva, AHungryLarvaCallsTheFirstIdleNestWorkerNearbyWhichFeedsIt) {
  LarvaWorld world;
  world.colony.colony->nest_chambers = {{205, 0, 205}};
  world.colony.colony->food_chamber->set_position({230, 0, 200});
  // The far worker is spawned first but stands about 141 m from the larva, against 10 m for the
  // near one, so spawn order alone would call the wrong ant.
  Ant_Brain& far_worker = world.colony.spawn_ant({300, 0, 300}, caste_nest_worker);
  Ant_Brain& near_worker = world.colony.spawn_ant({210, 0, 200}, caste_nest_worker);
  Object& piece = world.store_piece({230, 0, 200});
  Larva_Brain& larva = world.spawn_larva({200, 0, 200}, 0.0f);
  world.colony.frames(1);
  // A sleeping worker with a queue is busy; keep both free to be called.
  for (Ant_Brain* worker : {&far_worker, &near_worker}) {
    worker->state_list.clear();
    worker->state = st_walk_around;
  }
  larva.life_timer = 0.01f;  // the growth step comes while both are free
  ASSERT_TRUE(world.colony.run_until([&] { return larva.is_waiting_for_ant; }, 0.2f));
  EXPECT_EQ(near_worker.state_list.front(), st_go_to) << "called";
  EXPECT_TRUE(far_worker.food_errand.get() == nullptr);
  // The piece is reserved as soon as the worker is called, well before it is picked up, which
  // keeps it from being promised twice.
  EXPECT_TRUE(piece.get_component<Grabable_Object>()->is_reservated);

  Ref<Object> piece_ref(piece);
  ASSERT_TRUE(world.colony.run_until([&] { return !larva.is_waiting_for_ant; }, 120.0f)) << "fed";
  EXPECT_GE(larva.food, 0.7f);
  // The eaten piece disappears with the next frame, so the Ref is tested after it.
  world.colony.frames(1);
  EXPECT_FALSE(piece_ref) << "the piece it was fed with is eaten";
  EXPECT_TRUE(world.colony.colony->food.empty());
  EXPECT_EQ(event_log(world.colony.scene()).count("food consumed"), 1);
}

// A worker called away from its errand gives the piece back; the larva calls
// again at its next hungry step and is fed from the store exactly once.
TEST(Larva, AnErrandCutShortIsCalledAgainAndFeedsFromTheStoreOnce) {
  LarvaWorld world;
  world.colony.colony->nest_chambers = {{205, 0, 205}};
  Ant_Brain& worker = world.colony.spawn_ant({210, 0, 200}, caste_nest_worker);
  Object& piece = world.store_piece({230, 0, 200});
  Larva_Brain& larva = world.spawn_larva({200, 0, 200}, 0.0f);
  world.colony.frames(1);
  worker.state_list.clear();
  worker.state = st_walk_around;
  larva.life_timer = 0.01f;
  ASSERT_TRUE(world.colony.run_until([&] { return larva.is_waiting_for_ant; }, 0.2f));
  // Stopping has to undo both halves of the errand, the reservation on the piece and the worker's
  // link to it. This is the only piece in the store, so a reservation left behind would keep the
  // larva from being fed later.
  worker.stop();  // something else came up
  EXPECT_FALSE(piece.get_component<Grabable_Object>()->is_reservated) << "back in the store";
  EXPECT_FALSE(worker.food_errand);

  worker.state_list.clear();
  worker.state = st_walk_around;
  // The limit covers the wait for the next hungry step, up to 10 s, and then the walk to the store
  // and back.
  ASSERT_TRUE(world.colony.run_until([&] { return larva.food > 0.0f; }, 150.0f)) << "called again and fed";
  world.colony.frames(1);
  EXPECT_EQ(event_log(world.colony.scene()).count("food consumed"), 1);
  EXPECT_EQ(event_log(world.colony.scene()).count("larva fed"), 1);
  EXPECT_TRUE(world.colony.colony->food.empty());
}

// Food in the store is never lost to a new plan: neither a piece the ant
// stored earlier nor one it carries on an errand.
TEST(Larva, StoredFoodSurvivesTheCarriersNewPlan) {
  LarvaWorld world;
  Ant_Brain& worker = world.colony.spawn_ant({210, 0, 200}, caste_nest_worker);
  Object& stored = world.store_piece({214, 0, 200});
  Object& errand_piece = world.store_piece({212, 0, 200});
  Object& larva = world.spawn_larva({260, 0, 200}, 0.0f).object();
  world.colony.frames(1);
  worker.current_object_in_mandibula = stored;  // what a release leaves behind without the mend
  worker.call_to_feed(&larva);
  ASSERT_EQ(worker.food_errand.get(), &stored) << "the free piece nearest the larva";
  ASSERT_TRUE(world.colony.run_until([&] { return stored.parent() != nullptr; }, 30.0f)) << "picked up";

  Object& player = world.colony.scene().create("player");
  worker.interrupt_turn_to(&player, 2.0f);
  world.colony.frames(2);
  Ref<Object> stored_ref(stored), errand_ref(errand_piece);
  EXPECT_TRUE(stored_ref && errand_ref);
  EXPECT_EQ(stored.parent(), nullptr) << "put down";
  EXPECT_FALSE(stored.get_component<Grabable_Object>()->is_reservated);
  EXPECT_EQ(world.colony.colony->food.size(), 2u);
  EXPECT_EQ(world.colony.colony->find_usable_food(), &stored);
}

// A piece put down out in the meadow by an errand cut short stays in the
// store; a hungry larva is fed from the piece nearest to it, not from
// whichever was stored first.
TEST(Larva, TheCalledWorkerFetchesTheStoredPieceNearestTheLarva) {
  LarvaWorld world;
  Object& far = world.store_piece({200, 0, 420});
  Object& near = world.store_piece({215, 0, 205});
  Ant_Brain& worker = world.colony.spawn_ant({210, 0, 200}, caste_nest_worker);
  Larva_Brain& larva = world.spawn_larva({220, 0, 200}, 0.0f);
  world.colony.frames(1);
  worker.call_to_feed(&larva.object());
  EXPECT_EQ(worker.food_errand.get(), &near);
  EXPECT_FALSE(far.get_component<Grabable_Object>()->is_reservated);
  EXPECT_TRUE(world.colony.run_until([&] { return larva.food > 0.0f; }, 40.0f)) << "fed within a short errand";
}

// The nest's tunnels are full of trail markers: a nest worker that once
// followed a trail keeps to its errand past them.
TEST(Larva, AFeederThatOnceFollowedATrailPassesItsMarkersAndFeeds) {
  LarvaWorld world;
  Object& apple = world.colony.spawn_apple({200, 0, 500});
  Ant_Brain& worker = world.colony.spawn_ant({210, 0, 200}, caste_nest_worker);
  worker.object().get_component<Ant_Behaviour>()->look_for_pheromon = true;
  world.store_piece({240, 0, 200});
  Larva_Brain& larva = world.spawn_larva({260, 0, 200}, 0.0f);
  Object& marker = world.colony.scene().instantiate(*world.colony.trail, {225, 0, 200}, glm::quat(1, 0, 0, 0));
  marker.get_component<Pheromon>()->targetObject = apple;
  world.colony.frames(1);
  worker.call_to_feed(&larva.object());
  EXPECT_TRUE(world.colony.run_until([&] { return larva.food > 0.0f; }, 60.0f));
  EXPECT_EQ(event_log(world.colony.scene()).count("trail followed"), 0);
}

}  // namespace
}  // namespace fm
