#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Image;
class Player_Brain;

// A bar that shows the player's energy (`level` 0) or health (any other
// `level`), refreshed every `health_time` seconds.
class Health_Bar : public Component {
 public:
  Ref<Player_Brain> player;
  Ref<Image> bar;  // the own image
  float health_time = 0.5f;
  float health_timer = 0.0f;
  int level = 0;

  void on_create() override;
  void tick() override;
};

}  // namespace fm
