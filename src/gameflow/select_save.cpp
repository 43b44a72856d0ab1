#include "gameflow/select_save.h"

#include "gameflow/ui_controller.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace fm {

FM_COMPONENT(Select_Save) {
  type.field("btn", &Select_Save::btn)
      .field("ui", &Select_Save::ui)
      .field("i", &Select_Save::i)
      .operation("select_save", &Select_Save::select_save);
}

void Select_Save::on_create() {
  if (!btn) btn = object().get_component<Button>();
  if (Button* button = btn.get()) {
    // The template's own handlers belong to the template; a copy chooses its slot.
    button->on_click.clear();
    button->add_click_handler([this] { select_save(); });
  }
}

void Select_Save::select_save() {
  if (UI_Controller* controller = ui.get()) controller->set_save_path(i);
}

}  // namespace fm
