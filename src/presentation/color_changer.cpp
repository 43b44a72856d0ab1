#include "presentation/color_changer.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"

namespace fm {

FM_COMPONENT(Color_Changer) {
  type.field("selcted_color", &Color_Changer::selcted_color).operation("clicked", &Color_Changer::clicked);
}

void Color_Changer::on_create() {
  btn_image = object().get_component<Image>();
  if (btn_image) color_default = btn_image->color;
}

void Color_Changer::clicked() {
  if (!btn_image) return;
  btn_image->color = btn_image->color == color_default ? selcted_color : color_default;
}

}  // namespace fm
