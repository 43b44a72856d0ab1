#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Build_Initiator;
class Build_Panel;
class Button;

// One type button of the build panel.
class cave_intersecton_checker : public Component {
 public:
  Ref<Build_Panel> builder_panel;
  int cave_type = 0;                  // index into the panel's cave_types
  float check_scale_modifier = 5.0f;  // the cave's scale times this is the half size of the fit-test box
  Ref<Build_Initiator> builder;
  Ref<Button> btn;

  // Wires the button to build this type at the panel's marker and makes it
  // clickable only if the type fits there.
  void init();
  void selected_build_type(int build_kind);
};

}  // namespace fm
