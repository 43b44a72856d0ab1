#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/graphics/mesh_renderer.h"

namespace fm {

// The hollow shapes of the nest, in the cave's own space, every triangle
// facing inwards (towards where ants walk). Floors face up, so that the
// navigation walks them; roofs face down, so that it does not.
namespace cave_geometry {

// A tunnel from the origin along +z: a flat floor 2 x radius wide, upright
// walls of `wall_height`, and a round roof. It turns by `bend` degrees
// about +y (positive towards +x) and climbs `rise` over its `length`. Its
// ends widen over `flare_in` and `flare_out` metres, so that they cover the
// hole they open into.
struct Tunnel {
  float length = 10.0f;
  float radius = 2.0f;
  float wall_height = 1.0f;
  float bend = 0.0f;
  float rise = 0.0f;
  float flare_in = 0.0f;
  float flare_out = 0.0f;
};
TriangleMesh tunnel(const Tunnel& t);

// A room over an oval floor at y = 0 centred on the origin: `size` is the
// half width along x, the height of the roof's top and the half depth
// along z. Where tunnels open into it (`openings`, points on the floor's
// edge whose y is the opening's height, or `opening_height` when 0), the
// upright wall is left out for `opening_radius` to each side of the point
// (the hole's edges are pieces' edges) and an arch above rises to that
// height: a tunnel meeting it must be at least as wide there, its own
// upright wall at least as high, and its end must lie inside the room.
struct Room {
  glm::vec3 size{6.0f, 4.0f, 6.0f};
  float wall_height = 1.0f;
  std::vector<glm::vec3> openings;
  float opening_radius = 2.5f;
  float opening_height = 4.0f;
};
TriangleMesh room(const Room& r);

// The earth closing a tunnel's end: the tunnel's cross-section (floor 2 x
// radius wide, upright walls, round roof) in the plane z = 0, facing -z.
TriangleMesh cap(float radius, float wall_height);

// A flat strip of ground from the origin along +z, facing up.
TriangleMesh apron(float length, float width);

// An earthen hill: the part of an ellipsoid of half sizes `size` above
// y = `base`, facing outwards, with a mouth cut through its side where a
// tunnel comes out: the wall is left out within `mouth_radius` of the line
// through `mouth` along `mouth_direction` (outwards, horizontal), between
// the mouth's floor and `mouth_height` above it.
struct Hill {
  glm::vec3 size{40.0f, 30.0f, 40.0f};
  float base = 0.0f;
  glm::vec3 mouth{0.0f};
  glm::vec3 mouth_direction{0.0f, 0.0f, 1.0f};
  float mouth_radius = 2.5f;
  float mouth_height = 4.0f;
};
TriangleMesh hill(const Hill& h);

}  // namespace cave_geometry

}  // namespace fm
