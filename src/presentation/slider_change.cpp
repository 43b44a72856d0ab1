#include "presentation/slider_change.h"

#include <cmath>

#include "platform/content/type_builder.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace fm {

FM_COMPONENT(Slider_Change) { type.field("slider", &Slider_Change::slider); }

std::string Slider_Change::caption(float value) {
  // nearbyint in the default rounding mode sends 2.5 to 2 and 3.5 to 4.
  return "半径为: " + std::to_string(static_cast<long long>(std::nearbyint(value)));
}

void Slider_Change::change_text(Text* txt) {
  if (txt && slider) txt->text = caption(slider->value);
}

}  // namespace fm
