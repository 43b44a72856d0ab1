#include "presentation/ui_manager.h"

#include "gameflow/data_manager.h"
#include "platform/content/handler.h"
#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "presentation/camera_manager.h"
#include "publisher/advert_sink.h"

namespace fm {

FM_COMPONENT(UI_Manager) {
  type.field("player_ui", &UI_Manager::player_ui)
      .field("nest_ui", &UI_Manager::nest_ui)
      .field("settings_ui", &UI_Manager::settings_ui)
      .field("camera_manager", &UI_Manager::camera_manager)
      .field("data", &UI_Manager::data)
      .field("save_dialog", &UI_Manager::save_dialog)
      .operation("change_ui", &UI_Manager::change_ui)
      .operation("show_settings_ui", &UI_Manager::show_settings_ui)
      .operation("save_yes", &UI_Manager::save_yes)
      .operation("save_no", &UI_Manager::save_no)
      .operation("show_save_diag", &UI_Manager::show_save_diag);
}

void UI_Manager::on_create() {
  if (save_dialog) save_dialog->set_active(false);
  show(Screen::player);
}

void UI_Manager::change_ui() {
  if (screen_ == Screen::player)
    show(Screen::nest);
  else if (screen_ == Screen::nest)
    show(Screen::player);
  else
    return;
  AdvertSink::notify(scene());
}

void UI_Manager::show_settings_ui() {
  show(screen_ == Screen::settings ? Screen::player : Screen::settings);
  AdvertSink::notify(scene());
}

void UI_Manager::show(Screen next) {
  screen_ = next;
  if (Canvas* c = player_ui.get()) c->enabled = next == Screen::player;
  if (Canvas* c = nest_ui.get()) c->enabled = next == Screen::nest;
  if (Canvas* c = settings_ui.get()) c->enabled = next == Screen::settings;
  // The nest button itself is on this layer: it answers only where it means something.
  if (auto* own = object().get_component<Canvas>()) own->enabled = next == Screen::player || next == Screen::nest;
  if (camera_manager && nest_camera_shown() != (next == Screen::nest))
    Handler{camera_manager, "Camera_Manager", "set_nest_camera", {}}.invoke();
}

bool UI_Manager::nest_camera_shown() const {
  const auto* rig = camera_manager ? camera_manager->get_component<Camera_Manager>() : nullptr;
  return rig && rig->camera_nest && rig->camera_nest->is_active_self();
}

bool UI_Manager::player_screen_shown() const { return player_ui && player_ui->enabled; }
bool UI_Manager::settings_shown() const { return settings_ui && settings_ui->enabled; }

void UI_Manager::save_yes() {
  Data_Manager* writer = data ? data->get_component<Data_Manager>() : nullptr;
  // An unset data reference and an object without the component both end here.
  if (!writer) {
    log_warning("save dialog: '", object().path(), "' has no save writer; the game is not saved and stays open");
    return;
  }
  // A failed save keeps the player in the game, with the dialog open and
  // the failure on screen: leaving would lose the world they meant to keep.
  if (!writer->save_game()) return;
  leave_to_menu();
}

void UI_Manager::save_no() {
  if (Data_Manager* writer = data ? data->get_component<Data_Manager>() : nullptr) writer->leave_without_saving();
  leave_to_menu();
}

void UI_Manager::leave_to_menu() {
  if (Engine* engine = scene().engine()) engine->load_scene(menu_scene);
}

}  // namespace fm
