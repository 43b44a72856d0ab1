#pragma once
#include <cstdint>

#include "platform/core/component.h"

namespace fm {

// A help for making cave templates: logs every collider its box (local
// scale x 1.5 about its position) overlaps on `m_LayerMask`, each physics tick.
class CheckOverlap : public Component {
 public:
  uint32_t m_LayerMask = 0;
  void fixed_tick() override;
};

}  // namespace fm
