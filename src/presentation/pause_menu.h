#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Object;
class Text;
class UI_Manager;

// The game's pause and speed: Esc or the controller's start button opens
// and closes the pause panel, which stops game time; a window that loses
// focus opens it too. The keys F5, F6 and F7 and the speed button set how
// fast game time runs, shown on the speed label. Lives in the game scene;
// the speed itself belongs to the engine and outlasts the scene.
class PauseMenu : public Component {
 public:
  Ref<Object> panel;           // shown while paused: resume, settings, save and leave
  Ref<Text> speed_label;       // "×1", "×2", "×4", or `paused_text`
  Ref<Object> save_dialog;     // what "save and leave" shows
  Ref<UI_Manager> ui_manager;  // the menu layer that shows the settings screen
  std::string paused_text = "已暂停";

  void on_create() override;
  void tick() override;
  void on_destroy() override;

  // --- buttons ------------------------------------------------------------
  void pause();
  void resume();
  void toggle();
  void next_speed();
  void show_settings();
  void close_settings();  // back to the pause panel
  void save_and_leave();
  void cancel_leave();  // the save dialog's "cancel": back to the pause panel

  bool is_paused() const;

 private:
  void show_state();
  bool settings_open() const;
  // As the last tick left it: the interface ticks first, and a Back that
  // resumed the game there must not pause it again here.
  bool was_paused_ = false;
};

}  // namespace fm
