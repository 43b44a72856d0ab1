#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Canvas;
class Object;

// The game scene's menu layer: switches between the player's, the nest,
// the settings and the pause screens, and ends a game through the save
// dialog. Exactly one screen is up at a time, and the nest camera is shown
// exactly while the nest screen is: every switch goes through show().
class UI_Manager : public Component {
 public:
  static constexpr int menu_scene = 1;
  enum class Screen { player, nest, settings, pause };

  Ref<Canvas> player_ui;
  Ref<Canvas> nest_ui;
  Ref<Canvas> settings_ui;
  // The camera rig, asked to switch the nest camera; its `Camera_Manager`
  // is called by name so that the rig can come and go on its own.
  Ref<Object> camera_manager;
  // The object with the `Data_Manager` whose `save_game` writes the game.
  Ref<Object> data;
  Ref<Object> save_dialog;

  void on_create() override;
  // The nest button: the player's screen and the nest view trade places;
  // from the settings or the pause it does nothing.
  void change_ui();
  // The settings and the player's screen trade places.
  void show_settings_ui();
  void show(Screen next);
  Screen screen() const { return screen_; }
  void save_yes();
  void save_no();
  void show_save_diag() {}

  bool player_screen_shown() const;
  bool settings_shown() const;

 private:
  void leave_to_menu();
  bool nest_camera_shown() const;
  Screen screen_ = Screen::player;
};

}  // namespace fm
