#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace fm {

// Makes the earth of one piece of a cave from a few numbers in content, so
// that a new kind of cave needs no code: at creation it fills the
// MeshCollider (walked on by the navigation, the player's mover and the
// ground rays; the object is tagged "environment") and the MeshRenderer on
// its object. `shape` is "tunnel", "room", "cap" (the earth closing an open
// end until a cave is built there) or "apron" (a strip of open ground in
// front of the nest's mouth).
class CaveShape : public Component {
 public:
  std::string shape = "tunnel";
  // tunnel
  float length = 10.0f;      // metres along its way
  float radius = 2.0f;       // half the floor's width; the roof's curve
  float wall_height = 1.0f;  // upright wall under the roof (tunnels and rooms)
  float bend = 0.0f;         // degrees it turns over its length, towards +x
  float rise = 0.0f;         // metres it climbs over its length
  float flare_in = 0.0f;     // metres over which its start widens
  float flare_out = 0.0f;    // metres over which its end widens
  // room: half width, height and half depth
  glm::vec3 size{6.0f, 4.0f, 6.0f};
  std::vector<glm::vec3> openings;  // room: where tunnels come in: x, z on the floor's edge, y the hole's height
  float opening_radius = 2.8f;
  float opening_height = 4.5f;

  void on_create() override;
  // Builds the mesh again from the fields; also called at creation.
  void build();
};

}  // namespace fm
