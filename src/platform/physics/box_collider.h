#pragma once
#include "platform/physics/collider.h"

namespace fm {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // full edge lengths, local units

  void set_size(const glm::vec3& new_size) {
    size = new_size;
    shape_changed();
  }
  ShapeDesc shape() const override;
};

}  // namespace fm
