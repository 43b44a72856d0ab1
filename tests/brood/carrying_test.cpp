#include <gtest/gtest.h>

#include "brood/carrying_object.h"
#include "colony/colony_world.h"
#include "wildlife/insect_brain.h"

namespace fm {
namespace {

using testing::ColonyWorld;

struct Carcass {
  Object* body = nullptr;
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
  EXPECT_FALSE(colony.run_until([&] { return !carcass.carrying->carryier_ant.empty(); }, 3.9f));
  ASSERT_TRUE(colony.run_until([&] { return !carcass.carrying->carryier_ant.empty(); }, 0.3f));
  EXPECT_EQ(ant.object().parent(), carcass.body);
  EXPECT_EQ(carcass.carrying->current_destination, ColonyWorld::entrance);
  colony.frames(1);
  EXPECT_FLOAT_EQ(carcass.carrying->speed, 0.2f);
}

TEST(Carrying, NearTheEntranceTheCarcassBecomesAFoodSource) {
  ColonyWorld colony;
  Carcass carcass = make_carcass(colony, ColonyWorld::entrance + glm::vec3(0, 0, 4.9f));
  colony.frames(1);
  carcass.carrying->became_food_source();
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

}  // namespace
}  // namespace fm
