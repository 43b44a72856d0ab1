#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Chart;
class Colony_History;

// The overview's charts of the colony's history: ants by caste; the brood;
// the stored food and the income per minute; the deaths so far. Filled
// while the overview is open, whenever the history has a new sample.
class Colony_Charts : public Component {
 public:
  Ref<Colony_History> history;  // found in the scene when not given
  Ref<Chart> ants_chart;        // foragers, nest workers, queens, males
  Ref<Chart> brood_chart;       // eggs, larvae, pupae
  Ref<Chart> food_chart;        // stored pieces, pieces brought in per minute
  Ref<Chart> deaths_chart;      // ants killed, counted up from the start

  void tick() override;
  void fill();

 private:
  unsigned long long shown_version_ = 0;
  bool shown_ = false;
};

}  // namespace fm
