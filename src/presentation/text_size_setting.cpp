#include "presentation/text_size_setting.h"

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/text/text_size.h"
#include "platform/ui/slider.h"

namespace fm {

FM_COMPONENT(TextSizeSetting) { type.field("slider", &TextSizeSetting::slider); }

void TextSizeSetting::on_create() {
  Engine* engine = scene().engine();
  Slider* s = slider.get();
  if (!engine || !s) return;
  s->min_value = TextSize::smallest;
  s->max_value = TextSize::largest;
  s->set_value_quietly(TextSize::read(engine->preferences()));
  s->add_change_handler([engine](float value) {
    TextSize::write(engine->preferences(), value);
    engine->preferences().commit();
  });
}

}  // namespace fm
