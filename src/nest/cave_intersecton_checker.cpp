#include "nest/cave_intersecton_checker.h"

#include "nest/build_initiator.h"
#include "nest/build_panel.h"
#include "nest/nest_info.h"
#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace fm {

FM_COMPONENT(cave_intersecton_checker) {
  type.field("builder_panel", &cave_intersecton_checker::builder_panel)
      .field("cave_type", &cave_intersecton_checker::cave_type)
      .field("check_scale_modifier", &cave_intersecton_checker::check_scale_modifier)
      .operation("selected_build_type", &cave_intersecton_checker::selected_build_type);
}

void cave_intersecton_checker::init() {
  Build_Panel* panel = builder_panel.get();
  btn = Ref<Button>(object().get_component<Button>());
  if (!panel || !btn) return;
  // Old handlers go first, or a repeated init() would start several builds with one click.
  btn->on_click.clear();
  btn->clear_click_handlers();
  const int kind = cave_type;
  btn->add_click_handler([this, kind] { selected_build_type(kind); });
  Object* dock = panel->current_dock.get();
  // Without a dock or a marker on it this is null, which leaves the button greyed out below.
  builder = Ref<Build_Initiator>(dock ? dock->get_component<Build_Initiator>() : nullptr);
  Object* type = panel->cave_type(cave_type);
  btn->interactable = builder && type && !builder->check_collison(*type, panel->m_LayerMask, check_scale_modifier);
}

void cave_intersecton_checker::selected_build_type(int build_kind) {
  Build_Panel* panel = builder_panel.get();
  if (!panel) return;
  if (Build_Initiator* marker = builder.get()) {
    if (Object* type = panel->cave_type(build_kind))
      marker->start_build(type, panel->nest.get(), panel->fit_modifier(build_kind));
  } else {
    log_warning("Build_Panel: the build marker it was open for is gone; nothing is built");
  }
  panel->hide();
}

}  // namespace fm
