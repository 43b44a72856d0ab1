#pragma once
#include "platform/core/component.h"

namespace fm {

// The settings' choice of how often the break panel comes: every hour, or
// the shorter stretch the player picks, kept in the preferences for the
// next games too.
class BreakReminderChoice : public Component {
 public:
  void on_create() override;
  // The stretches the options stand for, in minutes, in their order.
  static const int stretches[3];
};

}  // namespace fm
