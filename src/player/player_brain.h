#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/ray_hit.h"

namespace fm {

class AntColony;
class Ant_Brain;
class Animator_Object;
class AudioSource;
class Build_Initiator;
class Button;
class Camera_Manager;
class Collider;
class Grabable_Object;
class Image;
class Pheromon_Panel;
class Player_Movement;
class Text;

// The ant the player controls: its two needs, its four bodies, the action
// buttons and the timed routines behind them, the focus (what an action
// applies to), the orders to colony ants and death with respawn. Colony
// ants recognise the player by this component.
//
// Every action is two-step: the button handler picks the action, asks the
// body for the animation, turns the action lock on (`mover->is_stop`) and
// starts a routine; after a fixed wait the routine applies the effect, if
// its target is still there, and frees the ant.
class Player_Brain : public Component {
 public:
  Player_Brain();

  // --- needs and distances ---------------------------------------------------
  Ref<AntColony> colony;
  float enegy_level = 1.0f;
  float health_level = 1.0f;  // may fall below 0
  float update_health_timer = 10.0f;
  float minimal_focus_distance = 4.0f;
  float minimal_garb_distance = 4.0f;
  float minimal_eat_distance = 16.0f;
  float min_focus_distance = 4.0f;

  // --- the screen ----------------------------------------------------------
  Ref<Button> interact_button, mandibel_button, pheromon_button, consume_button, fly_button, feed_button,
      get_ants_for_grubing_button;
  Ref<Text> txt_health, txt_enegy, txt_caste, txt_state, txt_build_progress, interact_txt, infodiagtxt;
  Ref<Object> intertact_panel, grabable_panel, chracter_change_panel, die_diag, info_dialog, btn_egg, Enemey_txt;
  Ref<Image> enemy_bar;
  Ref<Object> build_panel;
  Ref<Pheromon_Panel> pheromon_panel;
  Ref<Camera_Manager> camera_manager;

  // --- templates -----------------------------------------------------------
  Ref<Object> marker, pheromon, pheromon2, dirt_effect, dirt_piece, ant_acit_effect, egg_prefab;
  Ref<AudioSource> attack_effect;

  // --- body ------------------------------------------------------------------
  Ref<Player_Movement> mover;
  Ref<Animator_Object> animator_ant, animator_queen, animator_male, animator;
  Ref<Object> mandibula_ant, mandibula_queen, mandibula_male, mandibula_trans;
  Ref<Object> wing;
  int current_chracter = 0;  // 0 worker, 1 queen, 2 male, 3 winged queen

  // --- action state ----------------------------------------------------------
  Ref<Object> current_object_in_mandibuala;
  Ref<Object> focused_object;
  Ref<Button> current_focus_button;
  glm::vec4 oldcolor{1.0f};
  bool is_grubing = false;
  Ref<Object> current_effect;
  float prev_timer_clicked = 0.0f;
  Ref<Object> feed_object;
  glm::vec3 start_trafo{0.0f};
  Ref<Object> interact_marker;
  RayHit hit;

  // --- pheromone markers ------------------------------------------------------
  std::vector<glm::vec3> dest_list;  // entry 0 means "no destination"
  int current_destination_index = 0;
  float pheromon_life_time = 60.0f;

  // --- engine hooks ----------------------------------------------------------
  void on_create() override;
  void tick() override;
  void on_trigger_enter(Collider& other) override;

  // --- button handlers -------------------------------------------------------
  void mandibel_button_clicked();
  void consume_button_clicked();
  void lay_egg_btn_clicked();
  void fly_button_clicked();
  void pheromon_button_clicked();
  void die_button_clicked();
  void respawn_cklciked();
  void close_info_diag();
  void show_panel_chracter();
  void change_character();
  void change_charcter2(int i);
  void disable_build_panel();
  void show_pheromon_panel();

  // --- orders to colony ants ----------------------------------------------------
  void interact_button_clicked(Text* txt);
  void interact_button_pressed();  // the interact button's own handler: the follow label is interact_txt
  void deactivate_InteractPanel();
  void get_ants_for_grubing();
  // The feed-me order: while `ant` stands at the player feeding it, food
  // passes from its crop to the player.
  void be_fed_by(Ant_Brain& ant);

  // --- other operations --------------------------------------------------------
  void set_player_character(int i);
  void show_info_diag(const std::string& txt);
  void die();
  void upadte_health_params();
  void build();
  // From its death until its respawn is over.
  bool is_dead() const { return dead_; }
  void create_perhomon(glm::vec3 pointer, const std::string& info);

  // --- focus -------------------------------------------------------------------
  void set_on_focus_object(Object* obj, float d, Button* btn);
  void handle_contact(Collider& other);
  void check_for_screen_touch();
  bool calc_heading_angle(const Object& target) const;
  bool is_mandible_lit() const;
  // Something a mandible click would bite, take, eat, dig or attack.
  bool is_mandible_target(const Object& o) const;

  // --- timed routines --------------------------------------------------------
  Routine grab(float i);
  Routine grab_empty(float i);
  Routine release(float i);
  Routine eat(float i);
  Routine consume_food();
  Routine attack(float i);
  Routine grub(float i);
  Routine lay_egg(float i);
  Routine set_pheromon(float i, std::string info);
  Routine respawn();

 private:
  void lock(bool on);
  void play(const char* action);
  void play_bite_sound();
  void play_sound_here(const char* clip, float volume);
  void spray_acid();
  void make_dust();
  void open_build_panel(Build_Initiator& site);
  void take_focus();
  void hold_new(Object& source_template);
  void show_held_food(Grabable_Object& grabable);
  void drop_held();
  void let_go_of_what_ants_carry();
  void update_enemy_display();
  void track_feed_target();
  void probe_contacts();
  void test_focus_loss();
  void end_focus();
  glm::vec3 mandible_position() const;
  glm::vec3 egg_place() const;

  void take_food_from_feeder();

  bool dead_ = false;      // from death to the end of the respawn: no routine frees the ant
  Ref<Ant_Brain> feeder_;  // the ant told to feed the player
  bool fed_ = false;       // the feeder has begun to give
  float energy_before_feeding_ = 0.0f;
};

}  // namespace fm
