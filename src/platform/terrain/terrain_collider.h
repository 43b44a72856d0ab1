#pragma once
#include "platform/physics/collider.h"

namespace fm {

class Terrain;

// The solid ground of the Terrain on the same object.
class TerrainCollider : public Collider {
 public:
  ShapeDesc shape() const override;
  // Called by the terrain when its heights change.
  void heights_changed() { shape_changed(); }
};

}  // namespace fm
