#include "gameflow/panel_activator.h"

#include "gameflow/colony_manager.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"

namespace fm {

FM_COMPONENT(Panel_activator) {
  type.field("panel", &Panel_activator::panel).operation("click", &Panel_activator::click);
}

void Panel_activator::on_create() {
  if (Object* p = panel.get()) p->set_active(false);
}

void Panel_activator::click() {
  Object* p = panel.get();
  if (!p) return;
  Colony_Manager* manager = p->get_component<Colony_Manager>();
  // The overview is filled before it is shown, and the ratio is applied before it is hidden.
  if (!p->is_active_self()) {
    if (manager) manager->become_active();
    p->set_active(true);
  } else {
    if (manager) manager->adjust_ant_ratio();
    p->set_active(false);
  }
}

}  // namespace fm
