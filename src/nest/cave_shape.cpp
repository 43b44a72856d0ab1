#include "nest/cave_shape.h"

#include <array>
#include <string_view>

#include "nest/cave_geometry.h"
#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/mesh_collider.h"

namespace fm {

namespace {
// A tunnel is built in steps of 0.75 m: bounded sizes keep a mistyped
// number from filling the memory with one cave.
constexpr std::array<std::string_view, 4> cave_shapes{"tunnel", "room", "cap", "apron"};
}  // namespace

FM_COMPONENT(CaveShape) {
  type.field("shape", &CaveShape::shape, one_of(cave_shapes))
      .field("length", &CaveShape::length, in_range(0, 1000))
      .field("radius", &CaveShape::radius, in_range(0, 100))
      .field("wall_height", &CaveShape::wall_height, in_range(0, 100))
      .field("bend", &CaveShape::bend, in_range(-360, 360))
      .field("rise", &CaveShape::rise, in_range(-1000, 1000))
      .field("flare_in", &CaveShape::flare_in, in_range(0, 1000))
      .field("flare_out", &CaveShape::flare_out, in_range(0, 1000))
      .field("size", &CaveShape::size, in_range(0, 1000))
      .field("openings", &CaveShape::openings, in_range(-1000, 1000))
      .field("opening_radius", &CaveShape::opening_radius, in_range(0, 100))
      .field("opening_height", &CaveShape::opening_height, in_range(0, 100));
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
    // The radius is half the floor's width, so it is doubled: a radius of 2 makes a strip 4 m
    // wide.
    mesh = cave_geometry::apron(length, radius * 2.0f);
  } else {
    log_error("CaveShape on '", object().path(), "': no shape is called '", shape, "' (tunnel, room, cap or apron)");
    // Returning here leaves the collider and the renderer with the mesh they had.
    return;
  }
  // The collider has to come first: the renderer's call moves the mesh away, and its positions and
  // indices may be gone afterwards.
  if (auto* collider = object().get_component<MeshCollider>()) collider->set_mesh(mesh.positions, mesh.indices);
  if (auto* renderer = object().get_component<MeshRenderer>()) renderer->set_mesh(std::move(mesh));
}

}  // namespace fm
