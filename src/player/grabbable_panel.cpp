#include "player/grabbable_panel.h"

#include "brood/grabable_object.h"
#include "brood/larva_brain.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/text/number_text.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace fm {

FM_COMPONENT(Grabbable_Panel) { type.field("img", &Grabbable_Panel::img).field("txt", &Grabbable_Panel::txt); }

void Grabbable_Panel::show_object_info(Grabable_Object* grabbale_obj) {
  if (!grabbale_obj) return;
  if (Image* image = img.get(); image && !grabbale_obj->icon.empty()) image->sprite = grabbale_obj->icon;
  Text* text = txt.get();
  if (!text) return;
  if (const auto* larva = grabbale_obj->object().get_component<Larva_Brain>()) {
    text->text =
        "食物: " + number_text(larva->food) + "\n  成长: " + number_text(larva->growth >= 0.0f ? larva->growth : 0.0f);
  } else if (grabbale_obj->type == "default") {
    text->text = grabbale_obj->piece_name + "\n活力:  " + number_text(grabbale_obj->enegy_amount);
  } else {
    text->text = grabbale_obj->piece_name;
  }
}

}  // namespace fm
