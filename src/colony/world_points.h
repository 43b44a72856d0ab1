#pragma once
#include <glm/vec3.hpp>

namespace fm {

// Fixed points of the world that more than one brain walks to, in world
// metres.

// Where `st_go_to_nest` takes an ant or an insect: a point on the nest's
// floor, deep inside, the same as the shipped scene's "Colony/Nest point".
// The brains walk to this fixed point, not to the colony's `nest`.
constexpr glm::vec3 nest_point{468.92f, 121.207f, -11.495f};

}  // namespace fm
