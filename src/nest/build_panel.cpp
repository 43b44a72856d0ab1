#include "nest/build_panel.h"

#include <string>

#include "nest/build_initiator.h"
#include "nest/cave_intersecton_checker.h"
#include "nest/nest_info.h"
#include "platform/content/handler.h"
#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace fm {

namespace {
constexpr float default_fit_modifier = 5.0f;  // a type button's own default
}  // namespace

FM_COMPONENT(Build_Panel) {
  type.field("current_dock", &Build_Panel::current_dock)
      .field("nest", &Build_Panel::nest)
      .field("cave_types", &Build_Panel::cave_types)
      .field("m_LayerMask", &Build_Panel::m_LayerMask)
      .operation("selected_build_type", &Build_Panel::selected_build_type)
      .operation("hide", &Build_Panel::hide)
      .operation("close", &Build_Panel::close);
}

void Build_Panel::on_create() {
  for (const Ref<Object>& type : cave_types) {
    const Object* cave = type.get();
    if (!cave) continue;
    // A faulty type stays in the list, so later build kinds keep their indices; `set_cave` refuses
    // it.
    if (const std::string fault = Build_Initiator::template_fault(*cave); !fault.empty()) {
      log_error("Build_Panel '", object().path(), "': cave type '", cave->name, "' ", fault, "; it is never built");
    }
  }
}

void Build_Panel::configure_buttons() {
  if (!current_dock) return;
  const auto& children = object().children();
  // Adding to `i` avoids unsigned wrap-around when there are no children; four children give 0 to
  // 2.
  for (size_t i = 0; i + 1 < children.size(); ++i) {
    if (auto* checker = children[i]->get_component<cave_intersecton_checker>()) checker->init();
  }
}

Object* Build_Panel::cave_type(int build_kind) const {
  if (build_kind < 0 || static_cast<size_t>(build_kind) >= cave_types.size() || !cave_types[size_t(build_kind)]) {
    log_warning("Build_Panel: there is no cave type ", build_kind);
    return nullptr;
  }
  return cave_types[size_t(build_kind)].get();
}

void Build_Panel::selected_build_type(int build_kind) {
  Object* dock = current_dock.get();
  auto* marker = dock ? dock->get_component<Build_Initiator>() : nullptr;
  if (!marker) {
    log_warning("Build_Panel: the build marker it was open for is gone; nothing is built");
  } else if (Object* type = cave_type(build_kind)) {
    marker->start_build(type, nest.get(), fit_modifier(build_kind));
  }
  hide();
}

float Build_Panel::fit_modifier(int build_kind) const {
  for (const Object* child : object().children()) {
    const auto* checker = child->get_component<cave_intersecton_checker>();
    if (checker && checker->cave_type == build_kind) return checker->check_scale_modifier;
  }
  return default_fit_modifier;
}

void Build_Panel::hide() { object().set_active(false); }

void Build_Panel::close() {
  hide();
  Object* dock = current_dock.get();
  auto* marker = dock ? dock->get_component<Build_Initiator>() : nullptr;
  if (!marker || !marker->player) return;
  Handler{marker->player, "Player_Brain", "disable_build_panel", {}}.invoke();
  marker->player = nullptr;
}

}  // namespace fm
