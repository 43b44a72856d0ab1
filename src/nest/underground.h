#pragma once
#include <glm/vec3.hpp>

namespace fm {

// The player's ant at or below this world z is inside the hill: the sky
// goes dark, the surface is hidden and the nest's own sound is heard.
inline constexpr float underground_z = 15.0f;

inline bool is_underground(const glm::vec3& at) { return at.z <= underground_z; }

}  // namespace fm
