#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Ant_Selector;
class Canvas;
class Data_Manager;
class Game_Info;
class UI_Controller;

// The menu's hand-over to the game scene: a new game goes by the species
// selection, a saved one (once its file reads whole) by the load screen.
class Scene_Manager : public Component {
 public:
  Ref<Object> Load_Screen;
  Ref<Canvas> selector_canvas;
  Ref<Canvas> player_camvs;
  Ref<Ant_Selector> selector;
  Ref<Game_Info> info;
  Ref<Data_Manager> data;
  Ref<UI_Controller> ui;

  void on_create() override;
  void load_new_scene();
  void back();
  void load_secene_final();

 private:
  // The species screen's canvas and, with its object, the models on it.
  void show_selector(bool shown);
};

}  // namespace fm
