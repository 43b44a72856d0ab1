#include <gtest/gtest.h>

#include <algorithm>

#include "brood/egg.h"
#include "brood/pheromon.h"
#include "colony/ant_brain.h"
#include "colony/ant_state.h"
#include "platform/input/input.h"
#include "platform/physics/character_mover.h"
#include "platform/ui/slider.h"
#include "player/ant_panel.h"
#include "player_world.h"
#include "presentation/free_camera.h"
#include "presentation/key_shortcut.h"
#include "presentation/spectator_view.h"

namespace fm {
namespace {

using testing::PlayerWorld;

TEST(AntPanel, FollowTogglesItsLabelAndPatrolStartsOrStopsAndCloses) {
  PlayerWorld w;
  Object& ant_object = w.make("worker", w.player->position() + w.player->forward() * 2.0f);
  w.frames(2);
  Ant_Brain& ant = *ant_object.get_component<Ant_Brain>();
  ant.is_updating = true;
  Object& panel_object = *w.interact_panel;
  auto& panel = panel_object.add_component<Ant_Panel>();
  panel.player = w.brain;
  panel.intertact_panel = w.interact_panel;
  panel.txt_follow = w.brain->interact_txt;
  Slider& range = w.scene().create("Range", w.interact_panel).add_component<Slider>();
  range.max_value = 60.0f;
  range.value = 25.0f;
  w.frames(1);
  w.brain->set_on_focus_object(&ant_object, 4.0f, w.interact);
  w.brain->interact_button_clicked(w.brain->interact_txt.get());

  panel.follow_me_button_clicked();
  EXPECT_TRUE(ant.is_following_player);
  EXPECT_EQ(w.brain->interact_txt->text, "取消跟随");
  panel.follow_me_button_clicked();
  EXPECT_FALSE(ant.follow_loop);
  EXPECT_EQ(w.brain->interact_txt->text, "跟随我");

  panel.partol_button_clicked(&range);
  EXPECT_FALSE(w.interact_panel->is_active_self()) << "the order closes the panel";
  EXPECT_FLOAT_EQ(ant.current_range, 25.0f);
  w.frames(5);
  ASSERT_EQ(ant.state, st_patrol);
  w.brain->interact_button_clicked(w.brain->interact_txt.get());  // turns it towards the player
  panel.partol_button_clicked(&range);
  EXPECT_NE(ant.state, st_patrol) << "a patrolling ant is stopped";
  EXPECT_TRUE(std::find(ant.state_list.begin(), ant.state_list.end(), st_patrol) == ant.state_list.end());

  fm::destroy(ant_object);
  w.frames(1);
  panel.follow_me_button_clicked();  // its ant is gone: nothing happens
  panel.tophyllaxis_button_clicked();
  SUCCEED();
}

TEST(PlayerQueen, LaysAnEggAfterThreeSecondsOnlyAboveHalfEnergy) {
  PlayerWorld w;
  w.brain->set_player_character(1);
  // The limit is exclusive: exactly 0.5 is refused with a message, 0.51 is enough.
  w.brain->enegy_level = 0.5f;
  w.brain->lay_egg_btn_clicked();
  EXPECT_TRUE(w.info->is_active_self());
  EXPECT_EQ(w.info_text->text, "Your energy level is to low. Eat some food to lay an egg.");
  w.brain->close_info_diag();
  w.brain->enegy_level = 0.51f;
  const size_t before = w.scene().find_components<Egg>().size();
  w.brain->lay_egg_btn_clicked();
  // 2.9 s and then 0.2 s more bracket the three seconds: no egg yet at 2.9, one at 3.1.
  w.seconds(2.9f);
  EXPECT_EQ(w.scene().find_components<Egg>().size(), before);
  w.seconds(0.2f);
  ASSERT_EQ(w.scene().find_components<Egg>().size(), before + 1);
  EXPECT_NEAR(w.brain->enegy_level, 0.51f, 1e-6f) << "laying costs no energy";
}

TEST(PlayerFlight, TheImpulseLastsHalfASecondThenTheFlyerFallsFast) {
  PlayerWorld w;
  w.brain->set_player_character(2);
  const float ground = w.player->position().y;
  w.brain->fly_button_clicked();
  EXPECT_TRUE(w.movement->is_flying);
  // Just past the half second of the impulse. At 18 - 4 = 14 units a second the ant has risen
  // about 7 units, above the 6 asked for.
  w.seconds(0.55f);
  EXPECT_GT(w.player->position().y, ground + 6.0f) << "beyond z 26 the impulse is 18 up, less 200 x 0.02 a step";
  EXPECT_FALSE(w.movement->fly_up_ok);
  w.seconds(0.1f);
  EXPECT_EQ(w.movement->gravity, 200.0f);
  // Coming down from about 7 units at 4 a second takes some 1.75 s. About 1.55 s of that are over
  // after this step, which leaves roughly 0.8 units; the next 0.6 s bring the ant to the ground.
  w.seconds(1.4f);
  EXPECT_GT(w.player->position().y, ground + 0.5f) << "a flyer comes down at 200 x 0.02: 4 units a second";
  w.seconds(0.6f);
  EXPECT_TRUE(w.player->get_component<CharacterMover>()->is_grounded());
  EXPECT_NEAR(w.player->position().y, ground, 0.5f) << "back on the ground";
}

TEST(PlayerMarkers, PointAheadOrAtTheChosenDestination) {
  PlayerWorld w;
  w.brain->dest_list.push_back({10.0f, 0.0f, 20.0f});
  w.brain->pheromon_life_time = 120.0f;
  w.brain->pheromon_button_clicked();
  w.seconds(0.45f);
  // Index 1 means the first entry of dest_list, as index 0 stands for no destination. It is
  // changed only after the first click has had 0.45 s to take effect, so that the two markers
  // differ.
  w.brain->current_destination_index = 1;
  w.brain->pheromon_button_clicked();
  w.seconds(0.45f);
  std::vector<Pheromon*> markers = w.scene().find_components<Pheromon>();
  ASSERT_EQ(markers.size(), 2u);
  // At most about 0.9 s have passed since the first click, so a life of 120 s is still above 119.
  for (Pheromon* m : markers) EXPECT_EQ(m->life_time > 119.0f, true);
  // The order in which the markers are found is not relied on: the one with a direction that is
  // not zero is taken as the one pointing ahead.
  const bool first_ahead = markers[0]->pointer_direction != glm::vec3(0.0f);
  Pheromon* ahead = first_ahead ? markers[0] : markers[1];
  Pheromon* to_point = first_ahead ? markers[1] : markers[0];
  EXPECT_LT(glm::distance(ahead->pointer_direction, w.player->forward()), 0.01f);
  EXPECT_EQ(to_point->pointer_static, glm::vec3(10.0f, 0.0f, 20.0f));
}

TEST(KeyShortcut, ClicksItsButtonOnlyWhileItIsShown) {
  PlayerWorld w;
  int clicks = 0;
  w.fly->add_click_handler([&] { ++clicks; });
  auto& shortcut = w.fly->object().add_component<KeyShortcut>();
  shortcut.key = "j";
  w.brain->set_player_character(2);  // shows the fly button
  w.frames(1);
  Input& input = w.scene().system<Input>();
  input.set_key(Key::j, true);
  w.frames(1);
  input.set_key(Key::j, false);
  EXPECT_EQ(clicks, 1);
  w.brain->set_player_character(0);  // hides it
  input.set_key(Key::j, true);
  w.frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST(Spectator, TogglesAwayFromTheAntKeepsAboveTheGroundAndComesBack) {
  PlayerWorld w;
  Object& spectator_object = w.scene().create("Spectator camera");
  spectator_object.add_component<Camera>();
  auto& free = spectator_object.add_component<FreeCamera>();
  spectator_object.set_active(false);
  auto& view = w.cameras->object().add_component<SpectatorView>();
  view.spectator = free;
  view.camera_manager = w.cameras;
  w.frames(1);
  Input& input = w.scene().system<Input>();
  input.set_key(Key::v, true);
  w.frames(1);
  input.set_key(Key::v, false);
  ASSERT_TRUE(view.is_spectating());
  EXPECT_FALSE(w.camera1->is_active_self());
  EXPECT_FALSE(w.movement->enabled) << "the ant stands still meanwhile";

  spectator_object.set_euler_angles({60.0f, 0.0f, 0.0f});  // looking down at the slope
  input.set_key(Key::q, true);
  input.set_key(Key::w, true);
  w.seconds(3.0f);
  input.set_key(Key::q, false);
  input.set_key(Key::w, false);
  const Terrain& ground = *w.scene().find_component<Terrain>();
  EXPECT_GE(spectator_object.position().y, ground.height_at(spectator_object.position()) + 0.5f);

  input.set_key(Key::home, true);
  w.frames(1);
  input.set_key(Key::home, false);
  EXPECT_FALSE(view.is_spectating());
  EXPECT_TRUE(w.camera1->is_active_self());
  EXPECT_TRUE(w.movement->enabled);
}

// Held E (and Shift) lifts the free camera to its ceiling and no higher, and
// the view bows on the way to keep the ground below in sight.
TEST(Spectator, RisesToItsCeilingLookingDownOnTheGround) {
  PlayerWorld w;
  Object& spectator_object = w.scene().create("Spectator camera");
  spectator_object.add_component<Camera>();
  auto& free = spectator_object.add_component<FreeCamera>();
  free.ceiling = 60.0f;
  spectator_object.set_position(w.player->position() + glm::vec3(0, 2, 0));
  w.frames(1);
  Input& input = w.scene().system<Input>();
  input.set_key(Key::e, true);
  input.set_key(Key::left_shift, true);
  w.seconds(4.0f);
  input.set_key(Key::e, false);
  input.set_key(Key::left_shift, false);
  const Terrain& ground = *w.scene().find_component<Terrain>();
  const glm::vec3 at = spectator_object.position();
  EXPECT_NEAR(at.y, ground.height_at(at) + 60.0f, 1.0f) << "at its ceiling after 240 m of climbing";
  EXPECT_LT(spectator_object.forward().y, -0.5f) << "looking down on the ground";
}

}  // namespace
}  // namespace fm
