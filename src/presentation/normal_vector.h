#pragma once
#include "platform/core/component.h"

namespace fm {

// A debugging aid: in a debug build it logs its object's up direction every
// frame; other builds keep the component (content may name it) but never
// tick it, so a shipped game's log stays readable.
class normal_vector : public Component {
 public:
#ifndef NDEBUG
  void tick() override;
#endif
};

}  // namespace fm
