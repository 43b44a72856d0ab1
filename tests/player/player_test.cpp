#include <gtest/gtest.h>

#include "brood/food_source.h"
#include "brood/larva_brain.h"
#include "colony/animator_object.h"
#include "colony/ant_brain.h"
#include "colony/ant_state.h"
#include "platform/core/event_log.h"
#include "platform/core/layers.h"
#include "platform/physics/character_mover.h"
#include "platform/text/number_text.h"
#include "player/pheromon_panel.h"
#include "player_world.h"

namespace fm {
namespace {

using testing::PlayerWorld;

// The focus tests take this light as the sign that a piece or a food source has the focus, and its
// going out as the loss of it.
bool lit(const PlayerWorld& w) { return w.brain->is_mandible_lit(); }
// Read through the brain each time, because the brain's animator is replaced when the body
// changes.
std::string action(const PlayerWorld& w) { return w.brain->animator->animate_string; }

TEST(PlayerNeeds, StarvationEmptiesEnergyIn200SecondsAndKillsAt390) {
  PlayerWorld w;
  w.seconds(10.0f);
  EXPECT_NEAR(w.brain->enegy_level, 0.95f, 1e-6f) << "the first needs check comes after 10 s";
  // Calls the checks directly instead of waiting 10 s for each. Twenty checks of 0.05 take the
  // energy from 1 to 0, which is 200 s of play.
  for (int check = 2; check <= 20; ++check) w.brain->upadte_health_params();
  // Compared exactly, so neither a rounding remainder nor a value below zero is accepted.
  EXPECT_EQ(w.brain->enegy_level, 0.0f);
  EXPECT_EQ(w.brain->health_level, 0.95f) << "health goes from the check that finds energy at 0";
  // Health stood at 0.95 after check 20. These 18 checks leave about 0.05, and the 39th takes the
  // rest: 39 x 10 s = 390 s.
  for (int check = 21; check <= 38; ++check) w.brain->upadte_health_params();
  EXPECT_FALSE(w.death->is_active_self());
  w.brain->upadte_health_params();
  EXPECT_TRUE(w.death->is_active_self()) << "dead at the 39th check";
  EXPECT_TRUE(w.movement->is_stop);

  // Moved away first, so that the return to start_trafo can be told from never having left.
  w.player->set_position(w.player->position() + glm::vec3(5, 0, 5));
  w.brain->die_button_clicked();
  EXPECT_FALSE(w.movement->enabled);
  // The movement is off from the click until the ant is revived; 2.1 s are enough for that, and
  // health, movement and position are all restored by then.
  w.seconds(2.1f);
  EXPECT_FALSE(w.death->is_active_self());
  EXPECT_FALSE(w.movement->is_stop);
  EXPECT_TRUE(w.movement->enabled);
  EXPECT_EQ(w.brain->health_level, 1.0f);
  EXPECT_NEAR(glm::distance(w.player->position(), w.brain->start_trafo), 0.0f, 0.3f);
}

TEST(PlayerMovement, KeysWalkTheAntUpTheSlopeAndTheBodyTiltsToTheGround) {
  PlayerWorld w;
  const glm::vec3 from = w.player->position();
  Input& input = w.scene().system<Input>();
  input.set_key(Key::w, true);
  // One second, so that the distance walked along z can be read as the speed.
  w.seconds(1.0f);
  input.set_key(Key::w, false);
  const glm::vec3 to = w.player->position();
  EXPECT_NEAR(to.z - from.z, 5.5f, 0.6f) << "5.5 units a second with energy at 0.5 or more";
  EXPECT_GT(to.y, from.y + 0.3f) << "up the slope";
  EXPECT_TRUE(w.player->get_component<CharacterMover>()->is_grounded());
  EXPECT_LT(w.player->forward().y, -0.0f + 0.2f);
  // Above 0.98 means a tilt of less than about 11.5 degrees. The ground rises towards +z, so its
  // normal leans towards -z, and the body's up must do the same in the check below.
  EXPECT_GT(glm::dot(w.player->up(), glm::vec3(0, 1, 0)), 0.98f);
  EXPECT_LT(w.player->up().z, -0.05f) << "tilted back, as the ground is";
  EXPECT_EQ(action(w), "walk");
}

TEST(PlayerMovement, AHeldJoystickWinsOverTheKeys) {
  PlayerWorld w;
  Input& input = w.scene().system<Input>();
  input.set_key(Key::w, true);
  for (int i = 0; i < 25; ++i) {
    // The stick is reported anew before each frame, as a touch still moving would be. W stays down
    // all the while, so the two ask for opposite directions.
    input.set_joystick("Joystick", {0.0f, -1.0f}, TouchPhase::moved);
    w.engine().frame();
  }
  EXPECT_LT(w.player->position().z, PlayerWorld::start.z - 1.0f) << "backwards, as the stick says";
}

TEST(PlayerActions, AnEmptyBiteLocksBrieflyAndAQuickRepeatWaitsLonger) {
  PlayerWorld w;
  w.seconds(0.5f);
  w.brain->mandibel_button_clicked();
  EXPECT_EQ(action(w), "attack");
  EXPECT_TRUE(w.movement->is_stop);
  // 0.65 s and then 0.1 s more bracket the 0.7 s lock of a plain bite.
  w.seconds(0.65f);
  EXPECT_TRUE(w.movement->is_stop);
  w.seconds(0.1f);
  EXPECT_FALSE(w.movement->is_stop) << "0.7 s";
  // With the 0.75 s already gone, the next click comes 1.25 s after the last, well past 0.4 s. The
  // first of the pair is therefore a plain bite and only the second counts as a repeat.
  w.seconds(0.5f);
  w.brain->mandibel_button_clicked();
  w.brain->mandibel_button_clicked();  // within 0.4 s: a quick repeat
  EXPECT_EQ(action(w), "attack0");
  // The earlier bite is in the log already, so only the increase is tested. Both new routines run
  // side by side from this moment: after 0.75 s the one of 0.7 s has ended, after 1.05 s the one
  // of 1 s as well.
  const int bites = event_log(w.scene()).count("player bit");
  w.seconds(0.75f);
  EXPECT_EQ(event_log(w.scene()).count("player bit"), bites + 1) << "the plain bite ended";
  EXPECT_FALSE(w.movement->is_stop) << "the first routine to end frees the ant";
  w.seconds(0.3f);
  EXPECT_EQ(event_log(w.scene()).count("player bit"), bites + 2) << "the repeat waited 1 s";
}

TEST(PlayerActions, APieceIsPickedUpEatenTwiceAndDroppedWhenSpent) {
  PlayerWorld w;
  Object& piece = w.make("apple_piece", w.player->position() + w.player->forward() * 1.2f);
  // Put into the colony's store so that its removal can be checked once the piece is spent.
  w.colony->food.emplace_back(&piece);
  w.frames(1);
  w.touch(piece);
  ASSERT_TRUE(lit(w));
  w.brain->mandibel_button_clicked();
  // Picking up takes about half a second from the click; until then nothing is held.
  w.seconds(0.55f);
  ASSERT_EQ(w.brain->current_object_in_mandibuala.get(), &piece);
  EXPECT_TRUE(piece.get_component<Grabable_Object>()->is_reservated);
  EXPECT_TRUE(w.consume->object().is_active_self());
  EXPECT_TRUE(w.held_panel->is_active_self());
  EXPECT_EQ(w.held_text->text, "Apple piece\n活力:  1");

  w.brain->enegy_level = 0.2f;
  // The button is locked while a meal lasts, about 3 s, so a second meal cannot be started from it
  // meanwhile. This one lifts the energy from 0.2 to 0.7 and leaves 0.5 on the piece, which stays
  // in the mandibles.
  w.brain->consume_button_clicked();
  EXPECT_FALSE(w.consume->interactable);
  w.seconds(3.05f);
  EXPECT_NEAR(w.brain->enegy_level, 0.7f, 1e-6f);
  EXPECT_TRUE(w.consume->interactable);
  EXPECT_EQ(w.held_text->text, "Apple piece\n活力:  0.5");
  EXPECT_EQ(w.brain->current_object_in_mandibuala.get(), &piece);

  w.brain->consume_button_clicked();
  // Half a second longer than for the first meal, which leaves time for the spent piece to be put
  // down after the eating.
  w.seconds(3.6f);
  EXPECT_EQ(w.brain->enegy_level, 1.0f) << "capped at 1";
  EXPECT_FALSE(w.brain->current_object_in_mandibuala) << "0.25 left: put down";
  EXPECT_TRUE(w.colony->food.empty()) << "and out of the colony's store";
  EXPECT_FALSE(lit(w));
  EXPECT_FALSE(w.consume->object().is_active_self());
}

TEST(PlayerActions, FeedingALarvaGivesItFoodAndThePlayerNothing) {
  PlayerWorld w;
  Object& piece = w.make("apple_piece", w.player->position() + w.player->forward() * 1.2f);
  Object& larva = w.make("larva", w.player->position() + glm::vec3(1.5f, 0.0f, 0.0f));
  w.frames(1);
  w.touch(piece);
  w.brain->mandibel_button_clicked();
  w.seconds(0.55f);
  ASSERT_TRUE(w.brain->current_object_in_mandibuala);
  w.brain->enegy_level = 0.3f;
  const float food = larva.get_component<Larva_Brain>()->food;
  // With a piece held, touching a larva turns the consume button into a feed button: its label
  // changes and feed_object is set. The same handler then gives the food to the larva.
  w.touch(larva);
  EXPECT_EQ(w.consume->label(), "养 幼虫");
  EXPECT_EQ(w.brain->feed_object.get(), &larva);
  w.brain->consume_button_clicked();
  w.seconds(3.05f);
  EXPECT_FLOAT_EQ(larva.get_component<Larva_Brain>()->food, food + 1.0f);
  EXPECT_NEAR(w.brain->enegy_level, 0.3f, 1e-6f);
}

TEST(PlayerActions, BitingAnAppleGivesAPieceAfterFourSeconds) {
  PlayerWorld w;
  Object& apple = w.make("apple", w.player->position() + w.player->forward() * 2.0f);
  w.frames(1);
  w.touch(apple);
  ASSERT_TRUE(lit(w));
  // A food source holds the focus much further out than a touched ant, which has a limit of 4.
  EXPECT_EQ(w.brain->min_focus_distance, 16.0f);
  w.brain->mandibel_button_clicked();
  EXPECT_EQ(action(w), "eat");
  // 3.9 s and then 0.2 s more bracket the four seconds.
  w.seconds(3.9f);
  EXPECT_FALSE(w.brain->current_object_in_mandibuala);
  w.seconds(0.2f);
  ASSERT_TRUE(w.brain->current_object_in_mandibuala);
  // What is held is a new piece, told by its name, and not the apple that was bitten.
  EXPECT_EQ(w.brain->current_object_in_mandibuala->get_component<Grabable_Object>()->piece_name, "Apple piece");
  EXPECT_TRUE(w.marker_button->object().is_active_self());
  EXPECT_FALSE(w.movement->is_stop);
}

TEST(PlayerActions, ATargetGoneBeforeTheBiteEndsIsSkippedAndTheAntIsFreed) {
  PlayerWorld w;
  Object& piece = w.make("apple_piece", w.player->position() + w.player->forward() * 1.2f);
  w.frames(1);
  w.touch(piece);
  w.brain->mandibel_button_clicked();
  // The target goes after the bite has begun but before the pick-up, so the routine has to look at
  // it again at its end and still release the ant.
  fm::destroy(piece);
  w.seconds(0.6f);
  EXPECT_FALSE(w.brain->current_object_in_mandibuala);
  EXPECT_FALSE(w.movement->is_stop);
  EXPECT_FALSE(lit(w)) << "the focus went with it";
}

// What each body number should show. Bodies 1 and 3 share the queen's model and differ in their
// wings and buttons. The wing value is read for those two only, because the wings are a child of
// the queen's model.
struct BodyCase {
  int body;
  const char* shown_body;
  bool fly, egg, wing;
};
void PrintTo(const BodyCase& c, std::ostream* out) { *out << "body " << c.body; }
class Bodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(Bodies, ShowTheirModelMandiblesAndButtonsAndTheCameraOffset) {
  PlayerWorld w;
  const BodyCase& c = GetParam();
  w.brain->set_player_character(c.body);
  EXPECT_EQ(w.brain->current_chracter, c.body);
  for (const char* name : {"Worker body", "Queen body", "Male body"})
    EXPECT_EQ(w.player->find_child(name)->is_active_self(), std::string(name) == c.shown_body) << name;
  // The brain, the movement and the mandibles must all move over to the shown model; one left on
  // the old body would work on a hidden one.
  EXPECT_EQ(w.brain->animator.get(), w.player->find_child(c.shown_body)->get_component<Animator_Object>());
  EXPECT_EQ(w.movement->animator.get(), w.brain->animator.get());
  EXPECT_EQ(w.brain->mandibula_trans.get(), w.player->find_child(std::string(c.shown_body) + "/Mandibles"));
  EXPECT_EQ(w.fly->object().is_active_self(), c.fly);
  EXPECT_EQ(w.egg->is_active_self(), c.egg);
  if (c.body == 1 || c.body == 3) {
    EXPECT_EQ(w.player->find_child("Queen body/Wings")->is_active_self(), c.wing);
  }

  // The offset is read after two camera changes, so the body's value has to hold once cameras have
  // been switched. The queen's bodies are seen from further back and higher: 4.17 and 2.2 against
  // 3.2 and 1.5.
  w.cameras->change_camera();
  w.cameras->change_camera();
  const glm::vec3 offset = w.camera1->get_component<CameraFollow>()->offsetPosition;
  EXPECT_EQ(offset, c.body == 1 || c.body == 3 ? glm::vec3(0.0f, 2.2f, -4.17f) : glm::vec3(0.0f, 1.5f, -3.2f));
}

INSTANTIATE_TEST_SUITE_P(All, Bodies,
                         ::testing::Values(BodyCase{0, "Worker body", false, false, false},
                                           BodyCase{1, "Queen body", false, true, false},
                                           BodyCase{2, "Male body", true, false, false},
                                           BodyCase{3, "Queen body", true, false, true}));

TEST(PlayerBodies, ChangeCharacterGoesToTheQueenAndBackOnlyFromTheQueen) {
  PlayerWorld w;
  w.brain->set_player_character(3);
  // Body 3 wears the queen's model but does not count as the queen here: from 3 the change leads
  // to 1, and only from 1 to 0.
  w.brain->change_character();
  EXPECT_EQ(w.brain->current_chracter, 1);
  w.brain->change_character();
  EXPECT_EQ(w.brain->current_chracter, 0);
  w.brain->set_player_character(7);
  EXPECT_EQ(w.brain->current_chracter, 0) << "outside 0 to 3: ignored";
}

TEST(PlayerFocus, APieceIsLostByTurningAwayAnAppleOnlyByDistance) {
  PlayerWorld w;
  Object& piece = w.make("apple_piece", w.player->position() + w.player->forward() * 2.0f);
  Object& apple = w.make("apple", w.player->position() + w.player->forward() * 3.0f + glm::vec3(8, 0, 0));
  w.frames(1);
  w.touch(piece);
  ASSERT_TRUE(lit(w));
  w.player->rotate_local({0.0f, 70.0f, 0.0f});
  w.frames(1);
  EXPECT_FALSE(lit(w)) << "turned 70 degrees from a loose piece";
  EXPECT_FALSE(w.brain->focused_object);

  w.touch(apple);
  ASSERT_TRUE(lit(w));
  w.player->rotate_local({0.0f, 150.0f, 0.0f});
  w.frames(1);
  EXPECT_TRUE(lit(w)) << "a food source keeps the focus whatever the heading";
  // Just over the 16 units at which an apple loses the focus. The turns before add up to 220
  // degrees and did not matter.
  w.player->set_position(apple.position() + glm::vec3(16.5f, 0.0f, 0.0f));
  w.frames(1);
  EXPECT_FALSE(lit(w)) << "16 units from a food source";
}

TEST(PlayerFocus, AnAntTouchedIsLostAtFourUnitsATappedOneAtFive) {
  PlayerWorld w;
  Object& ant = w.make("worker", w.player->position() + w.player->forward() * 10.0f);
  w.frames(2);
  w.touch(ant);
  EXPECT_TRUE(w.interact->object().is_active_self());
  EXPECT_EQ(w.brain->min_focus_distance, 4.0f);
  w.brain->set_on_focus_object(&ant, 5.0f, w.interact);  // as a tap does
  // The distance is taken from the mandibles, not from the ant's own position. 4.5 lies between
  // the two limits: too far for a touch at 4, near enough for a tap at 5. The 5.1 below is beyond
  // both.
  ant.set_position(w.brain->mandibula_trans->position() + glm::vec3(4.5f, 0, 0));
  w.frames(1);
  EXPECT_TRUE(w.interact->object().is_active_self());
  ant.set_position(w.brain->mandibula_trans->position() + glm::vec3(5.1f, 0, 0));
  w.frames(1);
  EXPECT_FALSE(w.interact->object().is_active_self());
}

TEST(PlayerFocus, ATapOnAnAntOpensItsPanel) {
  PlayerWorld w;
  Object& ant = w.make("worker", w.player->position() + w.player->forward() * 4.0f);
  w.frames(3);
  Camera& camera = *w.camera1->get_component<Camera>();
  const glm::vec3 on_screen = camera.world_to_screen(ant.position());
  // The z of a screen point is its depth before the camera; at zero or less the ant would be
  // behind it and the tap below would have no meaning.
  ASSERT_GT(on_screen.z, 0.0f);
  Input& input = w.scene().system<Input>();
  input.set_mouse_button(1, true, {on_screen.x, on_screen.y});
  w.frames(1);
  input.set_mouse_button(1, false, {on_screen.x, on_screen.y});
  EXPECT_EQ(w.brain->focused_object.get(), &ant);
  EXPECT_TRUE(w.interact_panel->is_active_self());
  EXPECT_EQ(w.txt_caste->text, "种类: 侦察兵");
}

// An ant's raw values and the exact texts they must give. Percentages are cut, not rounded, and
// not capped: 0.999 gives 99 % and 1.2 gives 120 %.
struct PanelCase {
  int state;
  int caste;
  float health;
  const char* health_text;
  const char* caste_text;
  const char* state_text;
};
void PrintTo(const PanelCase& c, std::ostream* out) { *out << "state " << c.state << " caste " << c.caste; }
class InteractPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(InteractPanel, ShowsTheAntAsItWasBeforeItTurned) {
  PlayerWorld w;
  const PanelCase& c = GetParam();
  Object& ant_object = w.make("worker", w.player->position() + w.player->forward() * 2.0f);
  w.frames(2);
  Ant_Brain& ant = *ant_object.get_component<Ant_Brain>();
  // Set before the click, because the click puts st_turn_to at the front of the ant's states. The
  // panel has to show the state from before that.
  ant.state = c.state;
  ant.caste = c.caste;
  ant.health_level = c.health;
  ant.enegy_level = 0.5f;
  w.brain->set_on_focus_object(&ant_object, 4.0f, w.interact);
  w.brain->interact_button_clicked(w.brain->interact_txt.get());
  EXPECT_TRUE(w.interact_panel->is_active_self());
  EXPECT_EQ(w.txt_health->text, c.health_text);
  EXPECT_EQ(w.txt_enegy->text, "活力: 50 %");
  EXPECT_EQ(w.txt_caste->text, c.caste_text);
  EXPECT_EQ(w.txt_state->text, c.state_text);
  EXPECT_EQ(w.brain->interact_txt->text, "跟随我");
  EXPECT_EQ(ant.state_list.front(), st_turn_to);
  EXPECT_TRUE(w.brain->interact_marker);
  // The same button closes an open panel and takes the marker away with it.
  w.brain->interact_button_clicked(w.brain->interact_txt.get());
  EXPECT_FALSE(w.interact_panel->is_active_self());
  EXPECT_FALSE(w.brain->interact_marker);
}

INSTANTIATE_TEST_SUITE_P(
    States, InteractPanel,
    ::testing::Values(PanelCase{st_walk_around, 0, 0.999f, "健康: 99 %", "种类: 侦察兵",
                                "状态：四处走动，寻找食物......"},
                      PanelCase{st_go_to, 1, 1.0f, "健康: 100 %", "种类：筑巢工人", "状态: 跟随 "},
                      PanelCase{st_patrol, 0, 1.2f, "健康: 120 %", "种类: 侦察兵", "状态：巡逻、守卫……"},
                      PanelCase{st_sleep, 1, 0.5f, "健康: 50 %", "种类：筑巢工人", "状态：正在睡觉..."}));

TEST(PlayerOrders, TheCallForDiggersTakesTheFirstSleepingOrIdleNestWorker) {
  PlayerWorld w;
  Object& wall = w.scene().create("Wall");
  wall.set_position(w.player->position() + w.player->forward() * 2.0f);
  std::vector<Ant_Brain*> workers;
  for (int i = 0; i < 3; ++i) {
    Object& o = w.make("worker", w.player->position() + glm::vec3(-10.0f - i, 0, 0));
    workers.push_back(o.get_component<Ant_Brain>());
  }
  w.frames(2);
  for (Ant_Brain* a : workers) {
    a->set_caste(caste_nest_worker);
    // All three are made busy, and then only the last is put to sleep, so the choice must come
    // from the state and not from the place in the list.
    a->state_list = {st_go_to, st_wait};
    a->state = st_go_to;  // busy
    w.colony->nest_ant.emplace_back(a);
  }
  workers[2]->state = st_sleep;
  w.brain->focused_object = wall;
  w.brain->get_ants_for_grubing();
  // A caste_vgl of 10 tells the worker that was sent; one left alone keeps its 1.
  EXPECT_EQ(workers[2]->caste_vgl, 10) << "the sleeper is sent though it counts as busy";
  EXPECT_EQ(workers[0]->caste_vgl, 1);
  EXPECT_EQ(event_log(w.scene()).count("player ordered to dig"), 1);
}

TEST(PheromonPanel, ListsNoDestinationThenEachRecordedPoint) {
  PlayerWorld w;
  Object& panel_object = w.scene().create("Marker panel");
  auto& panel = panel_object.add_component<Pheromon_Panel>();
  panel.player = w.brain;
  w.frames(1);
  // Nothing moves between the calls, yet each adds an entry of its own. Entry 0 is always the one
  // for no destination, so the points are numbered from 1.
  for (int i = 0; i < 3; ++i) panel.add_destination();
  EXPECT_EQ(panel.phero_menu_list, (std::vector<std::string>{"没有点作为目的地", "点1", "点2", "点3"}));
  EXPECT_EQ(panel.life_time, (std::vector<float>{30, 60, 120, 1000}));
}

TEST(CameraRig, TheMarkerLayerSwitchesOnlyInTheCameraShown) {
  PlayerWorld w;
  Camera& first = *w.camera1->get_component<Camera>();
  Camera& second = *w.camera2->get_component<Camera>();
  EXPECT_EQ(w.cameras->get_current_camer(), w.camera1);
  const bool before = first.shows_layer(layers::pheromone);
  w.cameras->show_pheromon();
  EXPECT_TRUE(w.cameras->show_pheromons);
  EXPECT_TRUE(first.shows_layer(layers::pheromone));
  w.cameras->change_camera();
  EXPECT_EQ(w.cameras->get_current_camer(), w.camera2);
  // The shared flag was on, so this call turns it off and clears the layer in the second camera's
  // mask alone.
  w.cameras->show_pheromon();
  EXPECT_FALSE(second.shows_layer(layers::pheromone));
  EXPECT_TRUE(first.shows_layer(layers::pheromone)) << "the flag is shared, the masks are not";
  (void)before;
}

TEST(CameraRig, TheFollowCameraSitsBehindTheAntAndLooksAtIt) {
  PlayerWorld w;
  // The offset is in the ant's own space, so it turns with the ant and stays behind it at any
  // heading.
  const glm::vec3 behind = w.player->transform_point({0.0f, 1.5f, -3.2f});
  EXPECT_LT(glm::distance(w.camera1->position(), behind), 0.01f);
  const glm::vec3 to_ant = glm::normalize(w.player->position() - w.camera1->position());
  // Above 0.999 means the ant is within about 2.6 degrees of the centre of the view.
  EXPECT_GT(glm::dot(w.camera1->forward(), to_ant), 0.999f);
}

TEST(LarvaLabel, ShowsTheWholeFoodWhileThePlayerIsWithin20Units) {
  PlayerWorld w;
  Object& larva_object = w.make("larva", w.player->position() + w.player->forward() * 3.0f);
  auto& larva = *larva_object.get_component<Larva_Brain>();
  larva.is_prefab = false;
  larva.player = w.player;
  larva.camera_manager = w.cameras;
  larva.player_ui = &w.interact_panel->root();
  w.frames(1);
  // Shortened so that the growth step falls within the next five frames; the label does not exist
  // before it.
  larva.life_timer = 0.05f;  // the first growth step is due
  w.frames(5);
  Object* label = larva.current_txt_marker.get();
  ASSERT_TRUE(label) << "made at the first growth step";
  Text& text = *label->get_component<Text>();
  EXPECT_TRUE(text.enabled);
  // The food is cut to a whole number; rounding would have shown 1.
  EXPECT_EQ(text.text, "食物: 0") << "0.7 food shows as 0";
  const glm::vec3 at = w.camera1->get_component<Camera>()->world_to_screen(larva_object.position());
  EXPECT_LT(glm::distance(text.screen_rect().centre(), glm::vec2(at.x, at.y)), 2.0f);

  // A direction of length 1, so multiplying it sets the distance itself: 20 still shows the label,
  // 20.05 hides it.
  const glm::vec3 away = glm::normalize(larva_object.position() - w.player->position());
  larva_object.set_position(w.player->position() + away * 20.0f);
  w.frames(1);
  EXPECT_TRUE(text.enabled) << "20.0 units: still shown";
  larva_object.set_position(w.player->position() + away * 20.05f);
  w.frames(1);
  EXPECT_FALSE(text.enabled);
}

TEST(NumberText, UsesTheGeneralFormatWithSevenDigits) {
  EXPECT_EQ(number_text(0.5), "0.5");
  EXPECT_EQ(number_text(70.0), "70");
  // The float nearest to 0.7 is about 0.69999999; rounding to seven digits gives 0.7 back.
  EXPECT_EQ(number_text(0.7f), "0.7");
  EXPECT_EQ(number_text(1.0 / 3.0), "0.3333333");
  // Negative zero loses its sign.
  EXPECT_EQ(number_text(-0.0), "0");
  // Eight digits before the point are more than seven can hold, so the number is rounded to
  // 1.234568 and written with an exponent that has a sign and two digits.
  EXPECT_EQ(number_text(12345678.0), "1.234568E+07");
}

}  // namespace
}  // namespace fm
