#include "nest/hill_shape.h"

#include "nest/cave_geometry.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/mesh_collider.h"

namespace fm {

FM_COMPONENT(HillShape) {
  type.field("size", &HillShape::size, in_range(0, 1e4))
      .field("base", &HillShape::base, in_range(-1e6, 1e6))
      .field("mouth", &HillShape::mouth, in_range(-1e6, 1e6))
      .field("mouth_direction", &HillShape::mouth_direction, in_range(-1, 1))
      .field("mouth_radius", &HillShape::mouth_radius, in_range(0, 100))
      .field("mouth_height", &HillShape::mouth_height, in_range(0, 100));
}

void HillShape::on_create() {
  TriangleMesh mesh = cave_geometry::hill({size, base, mouth, mouth_direction, mouth_radius, mouth_height});
  // The collider reads the mesh before the renderer's call moves it away.
  if (auto* collider = object().get_component<MeshCollider>()) collider->set_mesh(mesh.positions, mesh.indices);
  if (auto* renderer = object().get_component<MeshRenderer>()) renderer->set_mesh(std::move(mesh));
}

}  // namespace fm
