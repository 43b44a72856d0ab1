#include "presentation/pause_menu.h"

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "presentation/ui_manager.h"

namespace fm {

FM_COMPONENT(PauseMenu) {
  type.field("panel", &PauseMenu::panel)
      .field("speed_label", &PauseMenu::speed_label)
      .field("save_dialog", &PauseMenu::save_dialog)
      .field("ui_manager", &PauseMenu::ui_manager)
      .field("paused_text", &PauseMenu::paused_text)
      .operation("pause", &PauseMenu::pause)
      .operation("resume", &PauseMenu::resume)
      .operation("toggle", &PauseMenu::toggle)
      .operation("next_speed", &PauseMenu::next_speed)
      .operation("show_settings", &PauseMenu::show_settings)
      .operation("close_settings", &PauseMenu::close_settings)
      .operation("save_and_leave", &PauseMenu::save_and_leave)
      .operation("cancel_leave", &PauseMenu::cancel_leave);
}

namespace {
// Null when the scene has no engine, so callers must test the result.
GameSpeed* speed_of(Scene& scene) { return scene.engine() ? &scene.engine()->game_speed() : nullptr; }
}  // namespace

void PauseMenu::on_create() { show_state(); }

void PauseMenu::tick() {
  GameSpeed* speed = speed_of(scene());
  if (!speed) return;
  const Input& input = scene().system<Input>();
  if (input.button_pressed("Pause")) toggle();
  // A phone's Back in play opens the pause menu; on the other screens it
  // goes back one, as a controller's B does.
  const bool playing = !ui_manager || ui_manager->screen() == UI_Manager::Screen::player;
  if (input.key_pressed(Key::back) && playing && !was_paused_) pause();
  // Back from another window, the player finds the pause panel waiting.
  if (speed->paused_for(GameSpeed::Reason::focus) && !speed->paused_for(GameSpeed::Reason::menu)) pause();
  // The number keys give the orders of an ant's panel; speed has its own.
  if (input.key_pressed(Key::f5)) speed->set_speed(1.0f);
  if (input.key_pressed(Key::f6)) speed->set_speed(2.0f);
  if (input.key_pressed(Key::f7)) speed->set_speed(4.0f);
  show_state();
  was_paused_ = speed->paused();
}

void PauseMenu::on_destroy() {
  // Leaving the game scene must not leave the menu scene frozen.
  if (GameSpeed* speed = speed_of(scene())) speed->set_paused(GameSpeed::Reason::menu, false);
}

bool PauseMenu::is_paused() const {
  const GameSpeed* speed = speed_of(const_cast<PauseMenu*>(this)->scene());
  return speed && speed->paused();
}

void PauseMenu::pause() {
  if (GameSpeed* speed = speed_of(scene())) speed->set_paused(GameSpeed::Reason::menu, true);
  // The settings belong to the pause already; from anywhere else the pause takes the screen.
  if (ui_manager && !settings_open()) ui_manager->show(UI_Manager::Screen::pause);
  show_state();
}

void PauseMenu::resume() {
  if (GameSpeed* speed = speed_of(scene())) {
    speed->set_paused(GameSpeed::Reason::menu, false);
    speed->set_paused(GameSpeed::Reason::focus, false);
  }
  if (save_dialog) save_dialog->set_active(false);
  if (ui_manager) ui_manager->show(UI_Manager::Screen::player);
  show_state();
}

void PauseMenu::toggle() {
  const GameSpeed* speed = speed_of(scene());
  if (speed && speed->paused_for(GameSpeed::Reason::menu)) {
    resume();
  } else {
    pause();
  }
}

void PauseMenu::next_speed() {
  if (GameSpeed* speed = speed_of(scene())) speed->next_speed();
  show_state();
}

void PauseMenu::show_settings() {
  if (!ui_manager || settings_open()) return;
  if (!is_paused()) pause();
  ui_manager->show(UI_Manager::Screen::settings);
  show_state();
}

void PauseMenu::close_settings() {
  if (settings_open()) ui_manager->show(UI_Manager::Screen::pause);
  show_state();
}

bool PauseMenu::settings_open() const { return ui_manager && ui_manager->screen() == UI_Manager::Screen::settings; }

void PauseMenu::save_and_leave() {
  pause();
  if (save_dialog) save_dialog->set_active(true);
  if (panel) panel->set_active(false);
}

void PauseMenu::cancel_leave() {
  if (save_dialog) save_dialog->set_active(false);
  show_state();
}

void PauseMenu::show_state() {
  const GameSpeed* speed = speed_of(scene());
  if (!speed) return;
  const bool menu = speed->paused_for(GameSpeed::Reason::menu);
  // The panel is the pause screen; it steps aside for the settings and the save dialog.
  const bool dialog_open = save_dialog && save_dialog->is_active_self();
  const bool on_pause_screen = !ui_manager || ui_manager->screen() == UI_Manager::Screen::pause;
  const bool panel_up = menu && on_pause_screen && !dialog_open;
  if (panel && panel->is_active_self() != panel_up) panel->set_active(panel_up);
  if (speed_label) {
    const int shown = static_cast<int>(speed->speed());
    speed_label->text = speed->paused() ? paused_text : "×" + std::to_string(shown);
  }
}

}  // namespace fm
