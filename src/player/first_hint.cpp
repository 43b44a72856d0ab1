#include "player/first_hint.h"

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(FirstHint) {
  type.field("seconds", &FirstHint::seconds).field("preference_key", &FirstHint::preference_key);
}

void FirstHint::on_create() {
  Engine* engine = scene().engine();
  if (engine && engine->preferences().get_int(preference_key, 0) == 1) object().set_active(false);
}

void FirstHint::tick() {
  shown_for_ += scene().clock().frame_time();
  if (shown_for_ < seconds) return;
  if (Engine* engine = scene().engine()) {
    engine->preferences().set_int(preference_key, 1);
    engine->preferences().commit();
  }
  object().set_active(false);
}

}  // namespace fm
