#pragma once
#include "platform/physics/collider.h"

namespace fm {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // local units; the object's largest scale applies

  // Takes effect at the next physics step, contacts included.
  void set_radius(float new_radius) {
    radius = new_radius;
    shape_changed();
  }
  ShapeDesc shape() const override;
};

}  // namespace fm
