#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "colony/colony_world.h"
#include "nest/dirt_block.h"
#include "platform/core/event_log.h"
#include "wildlife/insect_brain.h"

namespace fm {
namespace {

using testing::ColonyWorld;

// Besides the plain kinds there are variants that should change the reaction: an enemy whose brain
// is off, a piece that is already reserved, and an object that is food and enemy at once.
enum class Touch { dirt_block, food_source, food_and_enemy, enemy, dead_enemy, free_dirt_piece, reserved_dirt_piece };

struct PerceptionCase {
  const char* label;
  Touch touch;
  bool looking_for_dirt;
  int expected_head;  // the state the ant is in right after the touch; st_walk_around if ignored
};

void PrintTo(const PerceptionCase& c, std::ostream* out) { *out << c.label; }

class Perception : public ::testing::TestWithParam<PerceptionCase> {};

Object& make_touched(ColonyWorld& colony, Touch touch) {
  Object& other = colony.scene().create("Touched");
  other.set_position({260, 0, 260});
  other.add_component<SphereCollider>();
  switch (touch) {
    case Touch::dirt_block:
      other.add_component<DirtBlock>();
      break;
    case Touch::food_source:
      other.add_component<Food_Source>();
      break;
    case Touch::food_and_enemy:
      other.add_component<Food_Source>();
      other.add_component<Insect_Brain>();
      break;
    case Touch::enemy:
      other.add_component<Insect_Brain>();
      break;
    case Touch::dead_enemy:
      other.add_component<Insect_Brain>().enabled = false;
      break;
    case Touch::free_dirt_piece:
    case Touch::reserved_dirt_piece: {
      other.tag = "obj";
      auto& piece = other.add_component<Grabable_Object>();
      piece.type = "dirt";
      piece.is_reservated = touch == Touch::reserved_dirt_piece;
      break;
    }
  }
  return other;
}

TEST_P(Perception, TouchesReachTheDecisionLayerByKind) {
  const PerceptionCase& c = GetParam();
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  Object& other = make_touched(colony, c.touch);
  colony.frames(3);  // walking about: not busy
  // Guards the rows that expect no reaction: they should pass because of what was touched, not
  // because the ant was still waiting or busy.
  ASSERT_EQ(ant.state, st_walk_around);
  ant.is_looking = c.looking_for_dirt;
  // Calls the handler directly, as if the physics step had reported the touch.
  ant.on_trigger_enter(*other.get_component<Collider>());
  // Every reaction starts with a stop; the head queued after it shows which.
  const int head = ant.state == st_stop && !ant.state_list.empty() ? ant.state_list.front() : ant.state;
  EXPECT_EQ(head, c.expected_head);
}

// The looking flag swaps the ant's interests: dirt blocks count only while it is set, and food is
// passed over then. The row that is both food and enemy ends in st_go_to, so food takes precedence
// over the fight.
INSTANTIATE_TEST_SUITE_P(
    Touches, Perception,
    ::testing::Values(PerceptionCase{"dirt_block_while_not_looking", Touch::dirt_block, false, st_walk_around},
                      PerceptionCase{"dirt_block_while_looking", Touch::dirt_block, true, st_grub},
                      PerceptionCase{"food_while_looking_for_dirt", Touch::food_source, true, st_walk_around},
                      PerceptionCase{"food", Touch::food_source, false, st_go_to},
                      PerceptionCase{"food_that_is_also_an_enemy", Touch::food_and_enemy, false, st_go_to},
                      PerceptionCase{"enemy", Touch::enemy, false, st_attack_enemy},
                      PerceptionCase{"enemy_whose_brain_is_off", Touch::dead_enemy, false, st_walk_around},
                      PerceptionCase{"loose_dirt_piece", Touch::free_dirt_piece, false, st_take_object},
                      PerceptionCase{"reserved_dirt_piece", Touch::reserved_dirt_piece, false, st_walk_around}),
    [](const ::testing::TestParamInfo<PerceptionCase>& param_info) { return std::string(param_info.param.label); });

TEST(Perception, ACarryingForagerIgnoresASecondSourceUnlessItFollowsATrail) {
  ColonyWorld colony;
  Object& first = colony.spawn_apple({200, 0, 200});
  // 2 m from the first apple. The sense sphere of 2 m and the apple's of 1 m overlap, so the
  // errand starts through a real touch, while the second apple is far out of reach.
  Ant_Brain& ant = colony.spawn_ant({200, 0, 198});
  Object& second = colony.spawn_apple({400, 0, 400});
  colony.frames(2);
  ASSERT_EQ(ant.current_food_source.get(), &first);
  auto* behaviour = ant.object().get_component<Ant_Behaviour>();
  behaviour->See_food(second.get_component<Food_Source>());
  EXPECT_EQ(ant.current_food_source.get(), &first) << "busy";
  // With this flag set even a busy ant accepts the new source. Accepting it clears the flag, so
  // the exception holds for one source only.
  behaviour->look_for_pheromon = true;
  behaviour->See_food(second.get_component<Food_Source>());
  EXPECT_EQ(ant.current_destiantion_object.get(), &second);
  EXPECT_FALSE(behaviour->look_for_pheromon);
}

// Makes a marker from the colony's trail template and points it at the given source, as a
// forager's own markers do.
Pheromon& lay_trail_marker(ColonyWorld& colony, Object& source, glm::vec3 at) {
  Object& marker = colony.scene().instantiate(*colony.trail, at, glm::quat(1, 0, 0, 0));
  auto* pheromon = marker.get_component<Pheromon>();
  pheromon->targetObject = &source;
  return *pheromon;
}

// The ant, walking about, meets a marker of the trail to `source` and
// follows it for a moment.
Ant_Behaviour& start_following(ColonyWorld& colony, Ant_Brain& ant, Object& source) {
  // Long enough for the opening wait to end, so the marker meets an ant that is walking about.
  colony.frames(3);
  auto* behaviour = ant.object().get_component<Ant_Behaviour>();
  behaviour->Detect_pheromon(&lay_trail_marker(colony, source, ant.object().position()));
  // One frame for the stop that begins a reaction and one for the journey to get going.
  colony.frames(2);
  return *behaviour;
}

// All trails cross in the tunnel: a follower walking its trail, with nothing
// else queued, meets markers of other trails on the way.
TEST(Perception, AFollowerKeepsToItsTrailAtAMarkerOfAnother) {
  ColonyWorld colony;
  Object& mine = colony.spawn_apple({300, 0, 300});
  Object& other = colony.spawn_apple({100, 0, 300});
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  Ant_Behaviour* behaviour = &start_following(colony, ant, mine);
  ASSERT_EQ(ant.state, st_go_to);
  ASSERT_FALSE(ant.is_busy()) << "the trip is the ant's only state";
  behaviour->Detect_pheromon(&lay_trail_marker(colony, other, {201, 0, 201}));
  EXPECT_EQ(behaviour->followed_source.get(), &mine);
  // Still one: the marker of the other trail did not count as a new follow.
  EXPECT_EQ(event_log(colony.scene()).count("trail followed"), 1);
}

// A follower whose energy has run out goes home to rest; before, it turned
// back at its trail's next marker and was sent home again at each check.
TEST(Perception, ATiredFollowerRestsBeforeItFollowsItsTrailAgain) {
  ColonyWorld colony;
  Object& source = colony.spawn_apple({300, 0, 300});
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  Ant_Behaviour* behaviour = &start_following(colony, ant, source);
  ant.enegy_level = 0.0f;
  // Called directly, so the test need not wait for the regular check.
  behaviour->check_health_params();
  ASSERT_EQ(ant.state_list.front(), st_go_to);
  // A marker of the ant's own trail, met while the trip home is queued. Following it now would
  // throw away the rest that the ant needs.
  behaviour->Detect_pheromon(&lay_trail_marker(colony, source, {201, 0, 201}));
  EXPECT_NE(std::find(ant.state_list.begin(), ant.state_list.end(), st_charge), ant.state_list.end())
      << "still on its way home to rest";
  EXPECT_EQ(behaviour->followed_source.get(), &source) << "the follow is kept for when it comes out";
}

Pheromon& lay_point_marker(ColonyWorld& colony, glm::vec3 at, glm::vec3 point) {
  Object& marker = colony.scene().instantiate(*colony.trail, at, glm::quat(1, 0, 0, 0));
  auto* pheromon = marker.get_component<Pheromon>();
  pheromon->pointer_static = point;
  return *pheromon;
}

// The player leaves a few markers to one point along the foragers' road; an
// ant that meets them goes there once, and its getting there is seen.
TEST(Perception, AFollowerOfThePlayersMarkersGoesOnceToTheirPointAndGetsThere) {
  ColonyWorld colony;
  Ant_Brain& ant = colony.spawn_ant({200, 0, 200});
  colony.frames(3);
  auto* behaviour = ant.object().get_component<Ant_Behaviour>();
  const glm::vec3 point{215, 0, 200};
  behaviour->Detect_pheromon(&lay_point_marker(colony, ant.object().position(), point));
  colony.frames(2);
  behaviour->Detect_pheromon(&lay_point_marker(colony, {201, 0, 200}, point));
  EventLog& events = event_log(colony.scene());
  EXPECT_EQ(events.count("marker followed"), 1);
  ASSERT_TRUE(colony.run_until([&] { return events.count("marker point reached") > 0; }, 30.0f));
  const glm::vec3 at = ant.object().position();
  EXPECT_LE(glm::distance(glm::vec2(at.x, at.z), glm::vec2(point.x, point.z)), AntCore::surface_arrival + 0.01f);
}

TEST(Perception, AnAlarmMarkerIsDroppedEvenWhenTheAttackIsDiscarded) {
  ColonyWorld colony;
  colony.colony->nest_chambers = {{150, 0, 150}};
  Ant_Brain& worker = colony.spawn_ant({200, 0, 200}, caste_nest_worker);
  Object& beetle = make_touched(colony, Touch::enemy);
  colony.frames(3);
  auto* behaviour = worker.object().get_component<Ant_Behaviour>();
  behaviour->first_timer = true;  // a routine nest worker: its idle decision mostly sleeps
  // An empty queue and a walk make the worker not busy, whatever it had decided during the first
  // frames.
  worker.state_list.clear();
  worker.state = st_walk_around;
  behaviour->Detect_enemy(&beetle);
  colony.frames(1);
  const auto markers = colony.scene().find_components<Pheromon>();
  // Exactly one marker, pointing at the beetle, so the alarm goes out whatever becomes of the
  // worker's own attack.
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0]->targetObject.get(), &beetle);
}

TEST(Perception, CallingToFeedReservesExactlyOneStoredPiece) {
  ColonyWorld colony;
  Ant_Brain& worker = colony.spawn_ant({200, 0, 200}, caste_nest_worker);
  std::vector<Grabable_Object*> pieces;
  for (int i = 0; i < 3; ++i) {
    Object& piece = colony.scene().instantiate(*colony.apple_piece, {300, 0, 100}, glm::quat(1, 0, 0, 0));
    // Put into the store by hand; no forager brings food in this test.
    colony.colony->food.emplace_back(&piece);
    pieces.push_back(piece.get_component<Grabable_Object>());
  }
  Object& larva = colony.scene().create("Larva");
  colony.frames(1);
  worker.call_to_feed(&larva);
  // A second call replaces the first errand; its piece goes back to the store.
  worker.call_to_feed(&larva);
  int reserved = 0;
  for (Grabable_Object* piece : pieces) reserved += piece->is_reservated ? 1 : 0;
  // Two calls were made, so a count of 2 would mean that the first piece was never given back and
  // stayed lost to other workers.
  EXPECT_EQ(reserved, 1);
  EXPECT_TRUE(worker.food_errand);
  // Five states and not ten: the second errand stands in place of the first and is not added
  // behind it. The ant goes to the piece, takes it, goes to the larva, feeds it and then walks
  // about.
  EXPECT_EQ(worker.state_list, (std::vector<int>{st_go_to, st_take_object, st_go_to, st_feed, st_walk_around}));
}

TEST(Perception, ThePlayerOpeningAnAntMakesItDropWhatItHoldsAndFaceThePlayer) {
  ColonyWorld colony;
  colony.spawn_apple({200, 0, 200});
  Ant_Brain& ant = colony.spawn_ant({200, 0, 198});
  ASSERT_TRUE(colony.run_until([&] { return bool(ant.current_object_in_mandibula); }, 10.0f));
  Ref<Object> piece = ant.current_object_in_mandibula;
  Object& player = colony.scene().create("player");
  player.set_position({190, 0, 190});
  ant.interrupt_turn_to(&player, 10.0f);
  EXPECT_EQ(ant.state, st_stop);
  // Nothing of the food errand is left in the queue, only the turn towards the player.
  EXPECT_EQ(ant.state_list, std::vector<int>{st_turn_to});
  EXPECT_EQ(ant.caste_vgl, 10);
  colony.frames(1);
  // This is the test's own Ref, so a false value means that the piece itself is gone, not merely
  // that the jaws let go.
  EXPECT_FALSE(piece);
  EXPECT_EQ(ant.state, st_turn_to);
  // One second short of the 10 s asked for, so the ant must still be turned to the player.
  colony.run_until([] { return false; }, 9.0f);
  EXPECT_EQ(ant.state, st_turn_to);
  const glm::vec3 to_player = glm::normalize(player.position() - ant.object().position());
  // A dot product of 0.95 allows about 18 degrees between the ant's heading and the player.
  EXPECT_GT(glm::dot(ant.object().forward(), to_player), 0.95f);
}

}  // namespace
}  // namespace fm
