#include "brood/egg.h"

#include "brood/larva_brain.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "player/info.h"

namespace fm {

FM_COMPONENT(Egg) {
  type.field("larva_prefab", &Egg::larva_prefab)
      .field("msg_system", &Egg::msg_system)
      .field("is_prefab", &Egg::is_prefab);
}

void Egg::on_create() {
  // A copy of a stored template has no scene references of its own.
  if (!msg_system) msg_system = scene().find_component<Info>();
  Init();
}

void Egg::Init() { start_routine(becoome_larva(scene().random().range(30.0f, 90.0f))); }

Routine Egg::becoome_larva(float i) {
  co_await wait(i);
  // Tested after the wait, not before, so a copy whose flag is cleared meanwhile still hatches
  // from the routine begun at creation.
  if (is_prefab) co_return;
  if (Info* info = msg_system.get()) info->Add_new_Message(3);
  if (Object* larva_template = larva_prefab.get()) {
    Object& larva = scene().instantiate(*larva_template);
    larva.set_position(object().position());
    if (auto* brain = larva.get_component<Larva_Brain>()) brain->is_prefab = false;
  }
  event_log(scene()).post("egg hatched");
  destroy(object());
}

}  // namespace fm
