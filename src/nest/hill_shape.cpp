#include "nest/hill_shape.h"

#include "nest/cave_geometry.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(HillShape) {
  type.field("size", &HillShape::size)
      .field("base", &HillShape::base)
      .field("mouth", &HillShape::mouth)
      .field("mouth_direction", &HillShape::mouth_direction)
      .field("mouth_radius", &HillShape::mouth_radius)
      .field("mouth_height", &HillShape::mouth_height);
}

void HillShape::on_create() {
  TriangleMesh mesh = cave_geometry::hill({size, base, mouth, mouth_direction, mouth_radius, mouth_height});
  if (auto* collider = object().get_component<MeshCollider>()) collider->set_mesh(mesh.positions, mesh.indices);
  if (auto* renderer = object().get_component<MeshRenderer>()) renderer->set_mesh(std::move(mesh));
}

}  // namespace fm
