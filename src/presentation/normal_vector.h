#pragma once
#include "platform/core/component.h"

namespace fm {

// A debugging aid: logs its object's up direction every frame.
class normal_vector : public Component {
 public:
  void tick() override;
};

}  // namespace fm
