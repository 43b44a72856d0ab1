#include "presentation/ui_scale_setting.h"

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_scale.h"

namespace fm {

FM_COMPONENT(UiScaleSetting) { type.field("slider", &UiScaleSetting::slider); }

void UiScaleSetting::on_create() {
  Engine* engine = scene().engine();
  Slider* s = slider.get();
  if (!engine || !s) return;
  s->min_value = UiScale::smallest;
  s->max_value = UiScale::largest;
  s->set_value_quietly(UiScale::read(engine->preferences()));
  s->add_change_handler([engine](float value) {
    UiScale::write(engine->preferences(), value);
    engine->preferences().commit();
  });
}

}  // namespace fm
