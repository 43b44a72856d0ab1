#include "player/player_brain.h"

#include <algorithm>

#include "colony/animator_object.h"
#include "colony/ant_colony.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/play_sound.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/pheromon_panel.h"
#include "player/player_movement.h"
#include "presentation/camera_manager.h"

namespace fm {

namespace {
constexpr float needs_check_period = 10.0f;
constexpr float energy_decay = 0.05f;
constexpr float starvation_damage = 0.05f;
constexpr float well_fed = 0.5f;  // energy at or above which wounds heal
constexpr float healing = 0.02f;  // health per needs check

template <class T>
void show_widget(const Ref<T>& widget, bool shown) {
  if (T* w = widget.get()) w->object().set_active(shown);
}
void show_object(const Ref<Object>& object, bool shown) {
  if (Object* o = object.get()) o->set_active(shown);
}
}  // namespace

FM_COMPONENT(Player_Brain) {
  type.field("colony", &Player_Brain::colony)
      .field("enegy_level", &Player_Brain::enegy_level)
      .field("health_level", &Player_Brain::health_level)
      .field("update_health_timer", &Player_Brain::update_health_timer)
      .field("minimal_focus_distance", &Player_Brain::minimal_focus_distance)
      .field("minimal_garb_distance", &Player_Brain::minimal_garb_distance)
      .field("minimal_eat_distance", &Player_Brain::minimal_eat_distance)
      .field("interact_button", &Player_Brain::interact_button)
      .field("mandibel_button", &Player_Brain::mandibel_button)
      .field("pheromon_button", &Player_Brain::pheromon_button)
      .field("consume_button", &Player_Brain::consume_button)
      .field("fly_button", &Player_Brain::fly_button)
      .field("feed_button", &Player_Brain::feed_button)
      .field("get_ants_for_grubing_button", &Player_Brain::get_ants_for_grubing_button)
      .field("txt_health", &Player_Brain::txt_health)
      .field("txt_enegy", &Player_Brain::txt_enegy)
      .field("txt_caste", &Player_Brain::txt_caste)
      .field("txt_state", &Player_Brain::txt_state)
      .field("txt_build_progress", &Player_Brain::txt_build_progress)
      .field("interact_txt", &Player_Brain::interact_txt)
      .field("infodiagtxt", &Player_Brain::infodiagtxt)
      .field("intertact_panel", &Player_Brain::intertact_panel)
      .field("grabable_panel", &Player_Brain::grabable_panel)
      .field("chracter_change_panel", &Player_Brain::chracter_change_panel)
      .field("die_diag", &Player_Brain::die_diag)
      .field("info_dialog", &Player_Brain::info_dialog)
      .field("btn_egg", &Player_Brain::btn_egg)
      .field("Enemey_txt", &Player_Brain::Enemey_txt)
      .field("enemy_bar", &Player_Brain::enemy_bar)
      .field("build_panel", &Player_Brain::build_panel)
      .field("pheromon_panel", &Player_Brain::pheromon_panel)
      .field("camera_manager", &Player_Brain::camera_manager)
      .field("marker", &Player_Brain::marker)
      .field("pheromon", &Player_Brain::pheromon)
      .field("pheromon2", &Player_Brain::pheromon2)
      .field("dirt_effect", &Player_Brain::dirt_effect)
      .field("dirt_piece", &Player_Brain::dirt_piece)
      .field("ant_acit_effect", &Player_Brain::ant_acit_effect)
      .field("egg_prefab", &Player_Brain::egg_prefab)
      .field("attack_effect", &Player_Brain::attack_effect)
      .field("animator_ant", &Player_Brain::animator_ant)
      .field("animator_queen", &Player_Brain::animator_queen)
      .field("animator_male", &Player_Brain::animator_male)
      .field("mandibula_ant", &Player_Brain::mandibula_ant)
      .field("mandibula_queen", &Player_Brain::mandibula_queen)
      .field("mandibula_male", &Player_Brain::mandibula_male)
      .field("wing", &Player_Brain::wing)
      .field("pheromon_life_time", &Player_Brain::pheromon_life_time)
      .operation("mandibel_button_clicked", &Player_Brain::mandibel_button_clicked)
      .operation("consume_button_clicked", &Player_Brain::consume_button_clicked)
      .operation("lay_egg_btn_clicked", &Player_Brain::lay_egg_btn_clicked)
      .operation("fly_button_clicked", &Player_Brain::fly_button_clicked)
      .operation("pheromon_button_clicked", &Player_Brain::pheromon_button_clicked)
      .operation("die_button_clicked", &Player_Brain::die_button_clicked)
      .operation("respawn_cklciked", &Player_Brain::respawn_cklciked)
      .operation("close_info_diag", &Player_Brain::close_info_diag)
      .operation("show_panel_chracter", &Player_Brain::show_panel_chracter)
      .operation("change_character", &Player_Brain::change_character)
      .operation("change_charcter2", &Player_Brain::change_charcter2)
      .operation("disable_build_panel", &Player_Brain::disable_build_panel)
      .operation("build", &Player_Brain::build)
      .operation("show_pheromon_panel", &Player_Brain::show_pheromon_panel)
      .operation("interact_button_clicked", &Player_Brain::interact_button_pressed)
      .operation("deactivate_InteractPanel", &Player_Brain::deactivate_InteractPanel)
      .operation("get_ants_for_grubing", &Player_Brain::get_ants_for_grubing);
}

Player_Brain::Player_Brain() = default;

void Player_Brain::on_create() {
  // Must come before set_player_character, which hands the mover its animator.
  mover = object().get_component<Player_Movement>();
  // A colony set by the scene content wins; the search is the fallback.
  if (!colony) colony = scene().find_component<AntColony>();
  show_widget(interact_button, false);
  show_widget(fly_button, false);
  show_object(intertact_panel, false);
  show_object(grabable_panel, false);
  show_widget(mandibel_button, true);
  show_object(build_panel, false);
  show_widget(get_ants_for_grubing_button, false);
  show_widget(consume_button, false);
  show_widget(feed_button, false);
  if (Pheromon_Panel* panel = pheromon_panel.get()) panel->object().set_active(false);
  show_widget(txt_build_progress, false);
  show_object(die_diag, false);
  show_object(chracter_change_panel, false);
  // Slot 0 means "no destination", so recorded points start at 1 and create_perhomon can read
  // index 0 as straight ahead.
  dest_list.emplace_back(0.0f);
  set_player_character(0);
  if (Button* b = mandibel_button.get()) {
    // Read before the first tick can light the button; drop_held restores this colour.
    if (Image* image = b->object().get_component<Image>()) oldcolor = image->color;
  }
  show_object(Enemey_txt, false);
  show_object(info_dialog, false);
  show_object(btn_egg, false);
  start_trafo = object().position();
}

void Player_Brain::tick() {
  const bool nest_view_open =
      camera_manager && camera_manager->camera_nest && camera_manager->camera_nest->is_active_self();
  if (!nest_view_open) check_for_screen_touch();
  update_enemy_display();
  update_health_timer -= scene().clock().frame_time();
  if (update_health_timer <= 0.0f) upadte_health_params();
  track_feed_target();
  take_food_from_feeder();
  let_go_of_what_ants_carry();
  probe_contacts();
  test_focus_loss();
}

void Player_Brain::upadte_health_params() {
  enegy_level = std::max(enegy_level - energy_decay, 0.0f);
  if (enegy_level <= 0.0f) health_level -= starvation_damage;
  // A wound heals slowly while the ant is well fed: a full heal takes
  // several minutes, far longer than a fight.
  if (enegy_level >= well_fed && health_level > 0.0f && health_level < 1.0f)
    health_level = std::min(health_level + healing, 1.0f);
  if (health_level <= 0.0f && !(die_diag && die_diag->is_active_self())) die();
  update_health_timer = needs_check_period;
}

// --- bodies -----------------------------------------------------------------

void Player_Brain::set_player_character(int i) {
  if (i < 0 || i > 3) return;
  for (const Ref<Animator_Object>* body : {&animator_queen, &animator_ant, &animator_male}) {
    if (Animator_Object* a = body->get()) a->object().set_active(false);
  }
  show_widget(fly_button, false);
  show_object(btn_egg, false);
  mandibula_trans.reset();
  const Ref<Animator_Object>& shown = i == 0 ? animator_ant : i == 2 ? animator_male : animator_queen;
  if (Animator_Object* a = shown.get()) a->object().set_active(true);
  animator = shown;
  if (Player_Movement* m = mover.get()) m->animator = shown;
  mandibula_trans = i == 0 ? mandibula_ant : i == 2 ? mandibula_male : mandibula_queen;
  if (i == 2 || i == 3) show_widget(fly_button, true);
  if (i == 1) show_object(btn_egg, true);
  if (i == 1) show_object(wing, false);
  if (i == 3) show_object(wing, true);
  // Flight belongs to the winged bodies: a worker or a wingless queen that
  // once flew walks again, and a jump is only a jump.
  if (Player_Movement* m = mover.get(); m && i != 2 && i != 3) m->is_flying = false;
  current_chracter = i;
}

// Switches between 0 and 1; from 2 or 3 it goes to 1.
void Player_Brain::change_character() { set_player_character(current_chracter == 1 ? 0 : 1); }

void Player_Brain::change_charcter2(int i) {
  set_player_character(i);
  // Toggles the panel even if the number was refused.
  if (Object* panel = chracter_change_panel.get()) panel->set_active(!panel->is_active_self());
}

void Player_Brain::show_panel_chracter() {
  // The publisher's advert sink would be told here; this game shows no adverts.
  if (Object* panel = chracter_change_panel.get()) panel->set_active(!panel->is_active_self());
}

void Player_Brain::show_pheromon_panel() {
  Pheromon_Panel* panel = pheromon_panel.get();
  if (!panel) return;
  panel->object().set_active(!panel->object().is_active_self());
  // Rebuilt on opening, so the menu has every point recorded so far.
  if (panel->object().is_active_self()) panel->update_list();
}

// --- dialogs, death and respawn ------------------------------------------------

void Player_Brain::show_info_diag(const std::string& txt) {
  show_object(info_dialog, true);
  if (Text* t = infodiagtxt.get()) t->text = txt;
}

void Player_Brain::close_info_diag() { show_object(info_dialog, false); }

void Player_Brain::die() {
  dead_ = true;
  lock(true);
  if (Object* dialog = die_diag.get()) dialog->set_active(!dialog->is_active_self());
  event_log(scene()).post("player died");
}

void Player_Brain::die_button_clicked() {
  // Refilled at once, so that a needs check during the wait does not kill the ant again.
  enegy_level = 1.0f;
  health_level = 1.0f;
  // Switched off for the two seconds of respawn(), which switches it on again.
  if (Player_Movement* m = mover.get()) m->enabled = false;
  start_routine(respawn());
  object().set_position(start_trafo);
}

// Moves the ant back the same way but leaves energy and health as they are.
void Player_Brain::respawn_cklciked() {
  object().set_position(start_trafo);
  if (Player_Movement* m = mover.get()) m->enabled = false;
  start_routine(respawn());
}

Routine Player_Brain::respawn() {
  co_await wait(2.0f);
  object().set_position(start_trafo);
  show_object(die_diag, false);
  dead_ = false;
  lock(false);
  if (Player_Movement* m = mover.get()) m->enabled = true;
  event_log(scene()).post("player respawned");
}

// --- small helpers ------------------------------------------------------------

void Player_Brain::lock(bool on) {
  // A routine that ends while the ant is dead leaves it dead.
  if (Player_Movement* m = mover.get()) m->is_stop = on || dead_;
}

void Player_Brain::play(const char* action) {
  if (Animator_Object* a = animator.get()) a->animate_string = action;
}

void Player_Brain::play_bite_sound() {
  // A bite during a running sound does not restart it.
  if (AudioSource* sound = attack_effect.get(); sound && !sound->is_playing()) sound->play();
}

// The other sounds of the ant's actions, heard from where it stands.
void Player_Brain::play_sound_here(const char* clip, float volume) {
  play_sound_at(scene(), clip, object().position(), volume);
}

glm::vec3 Player_Brain::mandible_position() const {
  // Falls back to the ant's own position when the body has no jaw anchor.
  return mandibula_trans ? mandibula_trans->position() : object().position();
}

bool Player_Brain::is_mandible_lit() const {
  const Button* b = mandibel_button.get();
  const Image* image = b ? b->object().get_component<Image>() : nullptr;
  // The button's colour is itself the state. The match is exact, so changing the highlight to any
  // other green would make every press a bite at nothing.
  return image && image->color == glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
}

}  // namespace fm
