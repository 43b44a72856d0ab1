#include <gtest/gtest.h>

#include <algorithm>

#include "brood/carrying_object.h"
#include "colony/colony_world.h"
#include "platform/core/event_log.h"
#include "platform/navigation/nest_fixture.h"
#include "wildlife/insect_brain.h"

namespace fm {
namespace {

using testing::ColonyWorld;

struct Carcass {
  Object* body = nullptr;
  // Valid only until the carcass turns into food, since the component is removed at that point; a
  // test that looks at it afterwards needs a Ref.
  Carrying_Object* carrying = nullptr;
};

Carcass make_carcass(ColonyWorld& colony, glm::vec3 at) {
  Object& body = colony.scene().create("Beetle");
  body.set_position(at);
  body.add_component<Insect_Brain>();
  body.add_component<SphereCollider>().radius = 3.0f;
  body.add_component<NavAgent>();
  auto& carrying = body.add_component<Carrying_Object>();
  carrying.food_source_object = colony.apple_piece;
  carrying.name = "Beetle";
  // Two carry points, one metre to either side of the body, so a third carrier has to share one.
  for (float x : {-1.0f, 1.0f}) {
    Object& point = colony.scene().create("Carry point", &body);
    point.set_local_position({x, 0, 0});
    carrying.carryier_transform.emplace_back(&point);
  }
  return {&body, &carrying};
}

TEST(Carrying, ADeadInsectIsJoinedFourSecondsAfterATouchAndCarriedAtTheCarriersPace) {
  ColonyWorld colony;
  Carcass carcass = make_carcass(colony, {250, 0, 250});
  colony.frames(1);
  carcass.carrying->became_food_source();
  colony.frames(1);
  EXPECT_TRUE(carcass.carrying->is_carring);
  EXPECT_EQ(carcass.body->get_component<Insect_Brain>(), nullptr) << "the brain is gone";

  Ant_Brain& ant = colony.spawn_ant({250, 0, 247.5f});
  colony.frames(1);  // the ant's sense touches the carcass
  // The two waits bracket the delay: nothing may join in the first 3.9 s, and the join must come
  // within the next 0.3 s.
  EXPECT_FALSE(colony.run_until([&] { return !carcass.carrying->carryier_ant.empty(); }, 3.9f));
  ASSERT_TRUE(colony.run_until([&] { return !carcass.carrying->carryier_ant.empty(); }, 0.3f));
  EXPECT_EQ(ant.object().parent(), carcass.body);
  EXPECT_EQ(carcass.carrying->current_destination, ColonyWorld::entrance);
  // The speed is read one frame after the join, when the carcass has been updated with the carrier
  // in its list.
  colony.frames(1);
  EXPECT_FLOAT_EQ(carcass.carrying->speed, 0.2f);
}

TEST(Carrying, NearTheEntranceTheCarcassBecomesAFoodSource) {
  ColonyWorld colony;
  // At 4.9 m the carcass is already inside the five metre limit, so it converts without having to
  // travel.
  Carcass carcass = make_carcass(colony, ColonyWorld::entrance + glm::vec3(0, 0, 4.9f));
  colony.frames(1);
  carcass.carrying->became_food_source();
  // A bare object without an ant brain is enough as a carrier; it is parented to the carcass as a
  // joined ant is, so that letting go shows in its parent.
  Object& carrier = colony.scene().create("Carrier", carcass.body);
  carcass.carrying->carryier_ant.emplace_back(&carrier);
  carcass.carrying->current_destination = ColonyWorld::entrance;
  colony.frames(2);
  auto* source = carcass.body->get_component<Food_Source>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->name, "Beetle");
  EXPECT_EQ(source->food_piece.get(), colony.apple_piece);
  EXPECT_EQ(carcass.body->tag, "food_source");
  EXPECT_EQ(carcass.body->get_component<Carrying_Object>(), nullptr);
  EXPECT_EQ(carrier.parent(), nullptr) << "carriers let go";
}

struct SpeedCase {
  int carriers;
  float metres_per_second;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case in words instead
// of raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.carriers << " carriers"; }

class CarryingSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(CarryingSpeed, OutOnTheSurfaceTheCarcassMovesStraightAtAFifthOfAMetreASecondPerCarrier) {
  const SpeedCase& c = GetParam();
  ColonyWorld colony;
  Carcass carcass = make_carcass(colony, {200, 0, 200});
  colony.frames(1);
  carcass.carrying->became_food_source();
  for (int i = 0; i < c.carriers; ++i) {
    carcass.carrying->carryier_ant.emplace_back(&colony.scene().create("Carrier", carcass.body));
  }
  carcass.carrying->current_destination = ColonyWorld::entrance;
  // One frame passes before the starting point is taken, so the carrying is under way when the
  // measurement begins.
  colony.frames(1);
  const glm::vec3 from = carcass.body->position();
  // A condition that stays false makes run_until use up its whole limit, here ten simulated
  // seconds.
  colony.run_until([] { return false; }, 10.0f);
  EXPECT_FLOAT_EQ(carcass.carrying->speed, c.metres_per_second);
  // One carrier should cover 0.2 * 10 = 2 m and five carriers 10 m.
  EXPECT_NEAR(glm::distance(from, carcass.body->position()), c.metres_per_second * 10.0f, 0.06f);
  const glm::vec3 way = glm::normalize(ColonyWorld::entrance - from);
  // Both vectors have length one, so a dot product close to 1 means that they point the same way.
  EXPECT_NEAR(glm::dot(glm::normalize(carcass.body->position() - from), way), 1.0f, 1e-4f) << "towards the entrance";
}

INSTANTIATE_TEST_SUITE_P(Carriers, CarryingSpeed, ::testing::Values(SpeedCase{1, 0.2f}, SpeedCase{5, 1.0f}));

struct ConversionCase {
  float distance;
  bool converts;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.distance << " m"; }

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, WithinFiveMetresOfTheEntranceTheCarcassBecomesFoodInThatFrame) {
  const ConversionCase& c = GetParam();
  ColonyWorld colony;
  Carcass carcass = make_carcass(colony, ColonyWorld::entrance + glm::vec3(0, 0, c.distance));
  colony.frames(1);
  carcass.carrying->became_food_source();
  carcass.carrying->carryier_ant.emplace_back(&colony.scene().create("Carrier", carcass.body));
  carcass.carrying->current_destination = ColonyWorld::entrance;
  Ref<Carrying_Object> carrying;
  carrying = carcass.carrying;  // a converted carcass sheds its carrying
  colony.frames(1);
  EXPECT_EQ(carcass.body->tag == "food_source", c.converts);
  // The Ref turns false once the component is gone, so for a converted carcass is_carring is not
  // read at all; otherwise the component must still exist and be carrying.
  EXPECT_EQ(carrying && carrying->is_carring, !c.converts);
}

// The limit itself counts as near: 5.0 m converts, 5.01 m does not.
INSTANTIATE_TEST_SUITE_P(Distances, Conversion,
                         ::testing::Values(ConversionCase{5.0f, true}, ConversionCase{5.01f, false}));

TEST(Carrying, EachAntThatTouchesJoinsOnceCarriesBusyAndHoldsItsJawsToItsCarryPoint) {
  ColonyWorld colony;
  Carcass carcass = make_carcass(colony, {250, 0, 250});
  colony.frames(1);
  carcass.carrying->became_food_source();
  colony.frames(1);
  std::vector<Ant_Brain*> ants;
  for (float x : {-1.5f, 1.5f, 0.0f}) ants.push_back(&colony.spawn_ant({250 + x, 0, 252.0f}));
  colony.frames(2);  // each ant's sense and body touch the carcass
  carcass.carrying->ant_for_carrying_approches(&ants[0]->object(), ColonyWorld::entrance);
  ASSERT_TRUE(colony.run_until([&] { return carcass.carrying->carryier_ant.size() == 3; }, 4.3f));
  colony.run_until([] { return false; }, 2.0f);
  EXPECT_EQ(carcass.carrying->carryier_ant.size(), 3u) << "no ant joins twice";
  for (size_t i = 0; i < ants.size(); ++i) {
    const Ant_Brain& ant = *ants[i];
    EXPECT_EQ(ant.state, st_carry) << "carrier " << i;
    EXPECT_TRUE(ant.is_busy()) << "carrier " << i;
    EXPECT_EQ(ant.object().parent(), carcass.body);
    // Slots go in order of joining, reused from the first once all are taken.
    const auto& list = carcass.carrying->carryier_ant;
    const auto joined =
        std::find_if(list.begin(), list.end(), [&](const Ref<Object>& e) { return e.get() == &ant.object(); });
    const auto& points = carcass.carrying->carryier_transform;
    const Object& own_point = *points[static_cast<size_t>(joined - list.begin()) % points.size()];
    const glm::vec3 jaws = ant.mandidel_transform->position() - own_point.position();
    EXPECT_NEAR(jaws.x, 0.0f, 0.05f) << "carrier " << i;
    EXPECT_NEAR(jaws.z, 0.0f, 0.05f) << "carrier " << i;
    EXPECT_NEAR(ant.object().position().y, 0.0f, 1e-3f) << "on the terrain";
  }
  EXPECT_EQ(event_log(colony.scene()).count("carcass joined"), 3);
}

TEST(Carrying, AnAntThatDropsItsPlanToCarryBeforeItsJoinDoesNotJoin) {
  ColonyWorld colony;
  Carcass carcass = make_carcass(colony, {250, 0, 250});
  colony.frames(1);
  carcass.carrying->became_food_source();
  colony.frames(1);
  Ant_Brain& ant = colony.spawn_ant({250, 0, 247.5f});
  colony.frames(1);
  ASSERT_TRUE(ant.is_busy()) << "it set out to carry";
  // The stop falls between the touch and the end of the four second delay, while the join is still
  // pending.
  ant.stop();  // a sleeping nest worker's idle decision does as much
  // The sleep outlasts the 4.5 s watched below, so the ant is still idle when the join would have
  // come due.
  ant.Sleep(30.0f);
  colony.run_until([] { return false; }, 4.5f);
  EXPECT_TRUE(carcass.carrying->carryier_ant.empty());
  EXPECT_EQ(ant.object().parent(), nullptr);
  EXPECT_EQ(event_log(colony.scene()).count("carcass joined"), 0);
}

TEST(Carrying, ANestWorkerInRoutineOperationThatTouchesACarcassCarriesIt) {
  ColonyWorld colony;
  Carcass carcass = make_carcass(colony, {250, 0, 250});
  colony.frames(1);
  carcass.carrying->became_food_source();
  // The worker starts 12 m away, well clear of the 3 m collider, so that its state can be prepared
  // before it touches anything.
  Ant_Brain& worker = colony.spawn_ant({250, 0, 262.0f}, caste_nest_worker);
  colony.frames(2);
  worker.ant_brain->first_timer = true;  // long past its first idle decision
  worker.caste_vgl = 1;
  // This is 2.5 m from the centre and inside the collider, so the touch needs no walking.
  worker.object().set_position({250, 0, 247.5f});
  ASSERT_TRUE(colony.run_until([&] { return !carcass.carrying->carryier_ant.empty(); }, 4.5f));
  colony.frames(2);
  EXPECT_EQ(worker.state, st_carry);
  EXPECT_EQ(worker.object().parent(), carcass.body);
}

TEST(Carrying, AnAntTouchingTheInsectAsItDiesJoinsItsCarcass) {
  ColonyWorld colony;
  Carcass carcass = make_carcass(colony, {250, 0, 250});
  // The ant is 2 m from the centre, inside the 3 m collider, while the insect still lives. The
  // contact is therefore older than the carcass, and the join must not depend on a new one
  // beginning.
  Ant_Brain& ant = colony.spawn_ant({250, 0, 252.0f});
  colony.frames(3);
  ant.stop();  // done fighting, it stands by the body
  colony.frames(2);
  carcass.carrying->became_food_source();
  ASSERT_TRUE(colony.run_until([&] { return !carcass.carrying->carryier_ant.empty(); }, 4.5f));
  EXPECT_EQ(carcass.carrying->carryier_ant.front().get(), &ant.object());
}

// The nest's mesh covers the mouth and the ground close round it only: a
// carcass farther out crosses the terrain straight, then takes the mesh.
struct NestCarrying : ::testing::Test {
  NestCarrying() {
    // The stored point and the entrance object move together, before the first frame, so that both
    // name the same place when the colony starts.
    colony.colony->nest_entrance_pos = mouth;
    colony.colony->nest_entrance->set_position(mouth);
    colony.frames(1);  // the terrain raises its hills
  }
  static constexpr glm::vec3 mouth{20.0f, -1.0f, 26.0f};
  ColonyWorld colony{0.05f, 1, false};
  // Takes its scene from colony and so must be declared after it.
  testing::NestFixture nest{colony.scene()};
};

TEST_F(NestCarrying, OneCarrierMovesACarcassWhoseAgentWasOffAndItEndsAsFood) {
  Terrain& ground = *colony.scene().find_component<Terrain>();
  // The start is 7 m from the mouth on the ground plan, so about 2 m of carrying come before the
  // five metre limit, some 10 s for a single carrier.
  const glm::vec3 at{20.0f, ground.height_at({20, 0, 33}), 33.0f};
  Carcass carcass = make_carcass(colony, at);
  // The agent is off before anyone joins, and the checks below still demand that the carcass
  // moves.
  carcass.body->get_component<NavAgent>()->enabled = false;
  colony.frames(1);
  carcass.carrying->became_food_source();
  colony.frames(1);
  Ant_Brain& ant = colony.spawn_ant(at + glm::vec3(0, 0, 2.5f));
  ASSERT_TRUE(colony.run_until([&] { return !carcass.carrying->carryier_ant.empty(); }, 4.5f));
  const glm::vec3 joined_at = carcass.body->position();
  colony.run_until([] { return false; }, 5.0f);
  // At 0.2 m/s one carrier covers about 1 m in 5 s; asking for 0.8 m leaves room for a slow start
  // or a bend in the path.
  EXPECT_GT(glm::distance(joined_at, carcass.body->position()), 0.8f) << "the carcass moves with one carrier";
  ASSERT_TRUE(colony.run_until([&] { return carcass.body->tag == "food_source"; }, 40.0f));
  EXPECT_LE(glm::distance(carcass.body->position(), mouth), 5.0f + 0.05f);
  colony.frames(2);
  EXPECT_NE(ant.state, st_carry) << "the carrier goes on with its own plans";
  EXPECT_EQ(ant.object().parent(), nullptr);
}

TEST_F(NestCarrying, ACarcassFarFromTheMeshIsCarriedOverTheTerrainAndDownIntoTheMouth) {
  Terrain& ground = *colony.scene().find_component<Terrain>();
  const glm::vec3 at{24.0f, ground.height_at({24, 0, 52}), 52.0f};
  Carcass carcass = make_carcass(colony, at);
  colony.frames(1);
  carcass.carrying->became_food_source();
  // Five carriers make 1 m/s, enough for the roughly 26 m to the mouth within the 60 s limit.
  for (int i = 0; i < 5; ++i) {
    carcass.carrying->carryier_ant.emplace_back(&colony.scene().create("Carrier", carcass.body));
  }
  carcass.carrying->current_destination = mouth;
  bool glued = true;
  ASSERT_TRUE(colony.run_until(
      [&] {
        const glm::vec3 p = carcass.body->position();
        // The height is compared only beyond z = 42, on the outer stretch of the way. Once false,
        // the flag stays false, so even a single frame off the terrain is remembered until the
        // end.
        if (p.z > 42.0f) glued = glued && std::abs(p.y - ground.height_at(p)) < 0.05f;
        return carcass.body->tag == "food_source";
      },
      60.0f));
  EXPECT_TRUE(glued) << "off the mesh it follows the terrain's height";
  EXPECT_LE(glm::distance(carcass.body->position(), mouth), 5.0f + 0.05f);
}

}  // namespace
}  // namespace fm
