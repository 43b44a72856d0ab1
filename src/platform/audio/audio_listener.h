#pragma once
#include "platform/core/component.h"

namespace fm {

// Where the player hears the world from: put on a camera, it tells the
// mixer its place every frame it is shown, and sounds made in the world
// are as loud as their distance from it allows (see AudioMixer).
class AudioListener : public Component {
 public:
  void tick() override;
};

}  // namespace fm
