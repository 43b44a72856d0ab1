#pragma once
#include <glm/vec3.hpp>
#include <string_view>

namespace fm {

class GlProgram;

namespace shaders {

// The fog lit surfaces fade into, for fragment shaders, spliced in after
// their precision line: clear near the eye, thickening with the square of
// the distance.
inline constexpr std::string_view fog = R"(
uniform vec3 u_fog_color;
uniform float u_fog_density;  // per metre
vec3 fogged(vec3 color, float eye_distance) {
  float f = eye_distance * u_fog_density;
  return mix(u_fog_color, color, exp(-f * f));
}
)";

}  // namespace shaders

// Sets the uniforms of `shaders::fog` on `program`, which must be in use.
// The model pass and the mesh pass call it with one sky's colour and
// density, so that models and caves fade alike.
void set_fog(const GlProgram& program, const glm::vec3& color, float density);

}  // namespace fm
