#pragma once
#include "platform/physics/collider.h"

namespace fm {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // the long axis: 0 x, 1 y, 2 z

  void set_radius(float new_radius) {
    radius = new_radius;
    shape_changed();
  }
  void set_height(float new_height) {
    height = new_height;
    shape_changed();
  }
  ShapeDesc shape() const override;
};

}  // namespace fm
