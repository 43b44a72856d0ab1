// What the player's ant holds: a piece it bit off, a stored piece it takes
// out of the store, a carcass the colony's ants take over.
#include <gtest/gtest.h>

#include <algorithm>

#include "brood/carrying_object.h"
#include "colony/ant_brain.h"
#include "player_world.h"
#include "wildlife/insect_brain.h"

namespace fm {
namespace {

using testing::PlayerWorld;

bool lit(PlayerWorld& w) { return w.brain->is_mandible_lit(); }
bool stored(PlayerWorld& w, const Object& piece) {
  return std::any_of(w.colony->food.begin(), w.colony->food.end(),
                     [&](const Ref<Object>& entry) { return entry.get() == &piece; });
}

TEST(PlayerHolding, APieceBittenOffIsOfferedToEatAtOnce) {
  PlayerWorld w;
  Object& apple = w.make("apple", w.player->position() + w.player->forward() * 2.0f);
  w.frames(1);
  w.touch(apple);
  w.brain->mandibel_button_clicked();
  w.seconds(4.1f);
  ASSERT_TRUE(w.brain->current_object_in_mandibuala);
  EXPECT_TRUE(w.consume->object().is_active_self()) << "吃 is there without putting the piece down";
  EXPECT_TRUE(w.held_panel->is_active_self());
  EXPECT_EQ(w.held_text->text, "Apple piece\n活力:  1");
  w.brain->enegy_level = 0.3f;
  w.brain->consume_button_clicked();
  w.seconds(3.05f);
  EXPECT_NEAR(w.brain->enegy_level, 0.8f, 1e-6f);
}

TEST(PlayerHolding, AStoredPieceTakenUpLeavesTheStoreAndComesBackWhenPutDownThere) {
  PlayerWorld w;
  w.player->set_position(w.colony->food_chamber->position() + glm::vec3(-3.0f, 0.0f, 0.0f));
  w.frames(30);
  Object& piece = w.make("apple_piece", w.player->position() + w.player->forward() * 1.2f);
  w.frames(1);
  w.touch(piece);
  w.brain->mandibel_button_clicked();
  w.seconds(0.55f);
  w.brain->mandibel_button_clicked();  // put down in the food chamber
  w.seconds(0.6f);
  ASSERT_TRUE(stored(w, piece));

  piece.set_position(w.player->position() + w.player->forward() * 1.2f);  // in front of the mandibles again
  w.frames(2);
  w.touch(piece);
  ASSERT_TRUE(lit(w));
  w.brain->mandibel_button_clicked();
  w.seconds(0.55f);
  ASSERT_EQ(w.brain->current_object_in_mandibuala.get(), &piece);
  EXPECT_FALSE(stored(w, piece)) << "in the mouth, not in the store";
  w.player->set_position(w.player->position() + glm::vec3(-30.0f, 3.0f, 0.0f));
  w.frames(30);
  w.brain->mandibel_button_clicked();  // put down far from the food chamber
  w.seconds(0.6f);
  ASSERT_FALSE(w.brain->current_object_in_mandibuala);
  EXPECT_FALSE(stored(w, piece));
  EXPECT_TRUE(w.colony->food.empty());
}

TEST(PlayerHolding, ACarcassIsLetGoWhenTheColonysAntsTakeItUp) {
  PlayerWorld w;
  Object& beetle = w.make("beetle", w.player->position() + w.player->forward() * 1.5f);
  w.frames(2);
  beetle.get_component<Insect_Brain>()->Die();
  w.seconds(2.2f);
  auto& carcass = *beetle.get_component<Carrying_Object>();
  ASSERT_TRUE(carcass.is_carring);
  w.touch(beetle);
  ASSERT_TRUE(lit(w));
  w.brain->mandibel_button_clicked();
  w.seconds(0.55f);
  ASSERT_EQ(w.brain->current_object_in_mandibuala.get(), &beetle);

  Object& ant_object = w.make("worker", beetle.position() + glm::vec3(1.5f, 0.0f, 0.0f));
  w.frames(2);
  Ant_Brain& ant = *ant_object.get_component<Ant_Brain>();
  ant.is_updating = true;
  ant.on_trigger_enter(*beetle.get_component<Collider>());  // the ant touches the carcass
  w.seconds(5.0f);
  ASSERT_FALSE(carcass.carryier_ant.empty()) << "the ant took it up";
  EXPECT_FALSE(w.brain->current_object_in_mandibuala) << "the player let go";
  EXPECT_FALSE(beetle.is_same_or_descendant_of(*w.player));
  EXPECT_FALSE(lit(w));

  w.touch(beetle);
  if (lit(w)) {
    w.brain->mandibel_button_clicked();
    w.seconds(0.55f);
  }
  EXPECT_FALSE(w.brain->current_object_in_mandibuala) << "and cannot take it from the carriers";
}

struct CrowdCase {
  glm::vec3 ant_at;  // in the player's own frame: x right, z ahead
};
void PrintTo(const CrowdCase& c, std::ostream* out) { *out << "ant at " << c.ant_at.x << ", " << c.ant_at.z; }
class PickingUpInACrowd : public ::testing::TestWithParam<CrowdCase> {};

// In the nest an ant nearly always touches the player; the piece in front
// of the mandibles is still the one the bite takes.
TEST_P(PickingUpInACrowd, TakesThePieceInFrontOfTheMandibles) {
  PlayerWorld w;
  Object& ant = w.make("worker", w.player->transform_point(GetParam().ant_at));
  w.frames(2);
  w.touch(ant);
  ASSERT_TRUE(w.interact->object().is_active_self()) << "the ant is offered first";
  Object& piece = w.make("apple_piece", w.player->position() + w.player->forward() * 1.2f);
  w.seconds(0.5f);
  ASSERT_TRUE(lit(w)) << "the piece ahead takes the focus";
  EXPECT_EQ(w.brain->focused_object.get(), &piece);
  EXPECT_FALSE(w.interact->object().is_active_self());
  w.brain->mandibel_button_clicked();
  w.seconds(0.55f);
  EXPECT_EQ(w.brain->current_object_in_mandibuala.get(), &piece);
}

INSTANTIATE_TEST_SUITE_P(AntBeside, PickingUpInACrowd,
                         ::testing::Values(CrowdCase{{-1.0f, 0.0f, 0.3f}}, CrowdCase{{1.0f, 0.0f, 0.3f}},
                                           CrowdCase{{0.0f, 0.0f, -1.0f}}, CrowdCase{{-0.9f, 0.0f, 1.3f}}));

TEST(PickingUpInACrowd, AnOpenPanelKeepsItsAnt) {
  PlayerWorld w;
  Object& ant = w.make("worker", w.player->transform_point({1.0f, 0.0f, 0.3f}));
  w.frames(2);
  w.touch(ant);
  w.brain->interact_button_clicked(w.brain->interact_txt.get());
  ASSERT_TRUE(w.interact_panel->is_active_self());
  w.make("apple_piece", w.player->position() + w.player->forward() * 1.2f);
  w.seconds(0.5f);
  EXPECT_EQ(w.brain->focused_object.get(), &ant) << "the player is talking to it";
  EXPECT_TRUE(w.interact_panel->is_active_self());
}

}  // namespace
}  // namespace fm
