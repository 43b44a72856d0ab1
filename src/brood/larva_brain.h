#pragma once
#include "platform/component.h"
#include "platform/ref.h"

namespace fm {

class AntColony;

// A larva: grows on the food it is given and calls a nest ant when it has
// none left.
class Larva_Brain : public Component {
 public:
  float life_cycle = 10.0f;  // seconds per growth step
  float life_timer = 10.0f;
  float growth = 0.0f;
  float growth_step = 0.1f;
  float scale_step = 2.75f;
  float food = 1.0f;
  float nearest_ant_distance = 40.0f;
  bool is_waiting_for_ant = false;
  bool is_prefab = true;
  Ref<AntColony> colony;

  // A delivered feeding: more food, and the call is answered.
  void get_feed(float amount) {
    food += static_cast<float>(static_cast<int>(amount));
    is_waiting_for_ant = false;
  }
};

}  // namespace fm
