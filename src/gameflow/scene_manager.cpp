#include "gameflow/scene_manager.h"

#include "gameflow/ant_selector.h"
#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/ui_controller.h"
#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace fm {

FM_COMPONENT(Scene_Manager) {
  type.field("Load_Screen", &Scene_Manager::Load_Screen)
      .field("selector_canvas", &Scene_Manager::selector_canvas)
      .field("player_camvs", &Scene_Manager::player_camvs)
      .field("selector", &Scene_Manager::selector)
      .field("info", &Scene_Manager::info)
      .field("data", &Scene_Manager::data)
      .field("ui", &Scene_Manager::ui)
      .operation("load_new_scene", &Scene_Manager::load_new_scene)
      .operation("back", &Scene_Manager::back)
      .operation("load_secene_final", &Scene_Manager::load_secene_final);
}

namespace {
constexpr int game_scene = 2;
}

void Scene_Manager::on_create() {
  if (Object* screen = Load_Screen.get()) screen->set_active(false);
  show_selector(false);
}

// Both the canvas and its object are switched, since the models hang on the object and would stay
// visible if only the canvas were disabled.
void Scene_Manager::show_selector(bool shown) {
  Canvas* canvas = selector_canvas.get();
  if (!canvas) return;
  canvas->enabled = shown;
  canvas->object().set_active(shown);
}

void Scene_Manager::load_new_scene() {
  Game_Info* record = info.get();
  if (!record) return;
  if (record->new_game) {
    // Without a species canvas there is nothing to choose on, so the new game loads directly.
    if (!selector_canvas) {
      load_secene_final();
      return;
    }
    show_selector(true);
    if (Canvas* menu = player_camvs.get()) menu->enabled = false;
    return;
  }
  // A save is read whole before the game scene is asked for; one that
  // cannot be read is named, with its backup offered, and nothing changes.
  if (UI_Controller* controller = ui.get(); controller && !controller->check_chosen_save()) return;
  // The species are read from the save path before the scene is asked for, and only after the
  // check above let the save through.
  if (Data_Manager* reader = data.get()) reader->read_ant_species(record->save_path);
  if (Object* screen = Load_Screen.get()) screen->set_active(true);
  show_selector(false);
  if (Canvas* menu = player_camvs.get()) menu->enabled = false;
  if (Engine* engine = scene().engine()) engine->load_scene(game_scene);
}

void Scene_Manager::back() {
  show_selector(false);
  if (Canvas* menu = player_camvs.get()) menu->enabled = true;
}

// The last step of a new game; the record was filled in before the species canvas opened, so only
// the load is left.
void Scene_Manager::load_secene_final() {
  if (Object* screen = Load_Screen.get()) screen->set_active(true);
  if (Engine* engine = scene().engine()) engine->load_scene(game_scene);
}

}  // namespace fm
