#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class AntColony;
class Ant_Brain;
class Camera_Manager;
class Info;

// A larva: every growth step it eats a little of the food it was given and
// grows; with nothing left it calls a nearby idle nest ant once and waits
// to be fed. Ten fed steps make it pupate, and five seconds later an ant
// takes its place: a young queen if it was left with plenty of food.
class Larva_Brain : public Component {
 public:
  float life_cycle = 10.0f;  // seconds per growth step
  float life_timer = 10.0f;
  float growth = 0.0f;  // pupates at 1
  float growth_step = 0.1f;
  float scale_step = 2.75f;  // added to each scale axis per fed step
  float food = 1.0f;
  float nearest_ant_distance = 40.0f;
  bool is_waiting_for_ant = false;
  bool is_prefab = true;  // inert while set: templates, and larvae the player carries
  Ref<AntColony> colony;
  Ref<Object> species;        // worker template
  Ref<Object> queen_species;  // young queen template
  Ref<Object> male_species;
  Ref<Object> txt_prefab;  // food label template; no label without one
  Ref<Object> current_txt_marker;
  Ref<Object> player_ui;
  Ref<Object> player;
  Ref<Camera_Manager> camera_manager;  // the camera the food label is placed by
  Ref<Info> msg_system;
  Ref<Ant_Brain> feeder;  // the ant on its way with food, while waiting

  void on_create() override;
  void tick() override;
  void on_destroy() override;
  void grow();
  // A delivered feeding: more food, and the call is answered.
  void get_feed(float amount);
  Routine Puppate();

 private:
  void call_an_ant();
  // The "食物: n" label over the larva while the player's ant is near.
  void update_label();
  void make_label();
};

}  // namespace fm
