#pragma once
#include "platform/core/component.h"

namespace fm {

// Puts its object on the ground of the scene's terrain when it is created,
// so content can place things on generated hills by x and z alone.
class StandOnTerrain : public Component {
 public:
  float offset = 0.0f;  // metres above the ground

  void on_create() override;
};

}  // namespace fm
