#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Nest_Info;

// The build panel: one button per cave type that can be attached at the
// marker it is open for, each clickable only if that type fits there.
class Build_Panel : public Component {
 public:
  Ref<Object> current_dock;             // the build marker the panel is open for
  Ref<Nest_Info> nest;                  // receives built caves
  std::vector<Ref<Object>> cave_types;  // cave templates by build kind
  uint32_t m_LayerMask = 0;             // what counts as an obstacle in the fit test

  // A cave type that could never be built is said at load, by name.
  void on_create() override;
  // Sets up every type button: all children but the last (the close button).
  void configure_buttons();
  // Builds cave type `build_kind` at the current marker and hides the panel.
  void selected_build_type(int build_kind);
  void hide();
  // The close button: hides the panel and lets the player's ant that opened
  // it move again.
  void close();
  // The fit-test size of the type button for `build_kind` (5 without one).
  float fit_modifier(int build_kind) const;
  // The template of a build kind, or none (logged) when there is no such kind.
  Object* cave_type(int build_kind) const;
};

}  // namespace fm
