#include "nest/cave_shape.h"

#include "nest/cave_geometry.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(CaveShape) {
  type.field("shape", &CaveShape::shape)
      .field("length", &CaveShape::length)
      .field("radius", &CaveShape::radius)
      .field("wall_height", &CaveShape::wall_height)
      .field("bend", &CaveShape::bend)
      .field("rise", &CaveShape::rise)
      .field("flare_in", &CaveShape::flare_in)
      .field("flare_out", &CaveShape::flare_out)
      .field("size", &CaveShape::size)
      .field("openings", &CaveShape::openings)
      .field("opening_radius", &CaveShape::opening_radius)
      .field("opening_height", &CaveShape::opening_height);
}

void CaveShape::on_create() { build(); }

void CaveShape::build() {
  TriangleMesh mesh;
  if (shape == "tunnel") {
    mesh = cave_geometry::tunnel({length, radius, wall_height, bend, rise, flare_in, flare_out});
  } else if (shape == "room") {
    mesh = cave_geometry::room({size, wall_height, openings, opening_radius, opening_height});
  } else if (shape == "cap") {
    mesh = cave_geometry::cap(radius, wall_height);
  } else if (shape == "apron") {
    mesh = cave_geometry::apron(length, radius * 2.0f);
  } else {
    log_error("CaveShape on '", object().path(), "': no shape is called '", shape, "' (tunnel, room, cap or apron)");
    return;
  }
  if (auto* collider = object().get_component<MeshCollider>()) collider->set_mesh(mesh.positions, mesh.indices);
  if (auto* renderer = object().get_component<MeshRenderer>()) renderer->set_mesh(std::move(mesh));
}

}  // namespace fm
