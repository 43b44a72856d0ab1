#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// On each separate collider of an insect's body (legs, head): which insect
// the part belongs to. A part whose main body is a food source counts as
// that food source.
class Insect_Body_Part : public Component {
 public:
  Ref<Object> insect_main_body;
};

}  // namespace fm
