#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Slider;

// The settings' volume sliders: they show the volumes kept in the
// preferences and, as the player moves them, the game plays at once at
// the new volume and keeps it for the next start.
class VolumeSettings : public Component {
 public:
  Ref<Slider> master;
  Ref<Slider> effects;
  Ref<Slider> ambience;

  void on_create() override;

 private:
  void store();
};

}  // namespace fm
