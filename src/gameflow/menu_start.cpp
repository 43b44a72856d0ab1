#include "gameflow/menu_start.h"

#include "gameflow/game_info.h"
#include "gameflow/scene_manager.h"
#include "gameflow/ui_controller.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(MenuStart) { type.field("ui", &MenuStart::ui).field("scene_manager", &MenuStart::scene_manager); }

void MenuStart::on_create() {
  Object* record = scene().find("Game_Info", true);
  if (!record) {
    record = &scene().create("Game_Info");
    record->set_survives_scene_change(true);
    record->add_component<Game_Info>();
  }
  Game_Info* info = record->get_component<Game_Info>();
  if (UI_Controller* controller = ui.get()) controller->info = info;
  if (Scene_Manager* manager = scene_manager.get()) manager->info = info;
}

}  // namespace fm
