#pragma once
#include <string>
#include <string_view>

#include "platform/render/fog.h"

namespace fm::shaders {

// Meshes made by game code: one model matrix for the whole mesh.
inline constexpr std::string_view mesh_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
out vec3 v_world;
out vec3 v_normal;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  gl_Position = u_view_projection * world;
}
)";

// Earth: a grain of value noise over the base colour. On the surface it is
// lit by the sun as the models are; underground by a soft light from above
// and a lamp at the eye that fades with distance, so tunnels read as holes
// from outside and chambers as rooms from inside.
inline constexpr std::string_view mesh_fragment_inputs = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
uniform vec4 u_color;
uniform int u_underground;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_camera_position;
layout(location = 0) out vec4 o_color;
)";

inline constexpr std::string_view mesh_fragment_main = R"(
float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}
void main() {
  vec3 n = normalize(v_normal);
  vec3 to_eye = u_camera_position - v_world;
  float distance = length(to_eye);
  to_eye /= max(distance, 1e-4);
  float grain = noise(v_world * 1.7) * 0.55 + noise(v_world * 5.3) * 0.3 + noise(v_world * 0.35) * 0.45;
  vec3 albedo = u_color.rgb * (0.7 + 0.45 * grain);
  vec3 lit;
  if (u_underground == 1) {
    float from_above = 0.55 + 0.45 * max(n.y, 0.0);
    float lamp = max(dot(n, to_eye), 0.0) * 28.0 / (28.0 + distance * distance * 0.08);
    lit = albedo * (vec3(0.34, 0.31, 0.27) * from_above + vec3(1.0, 0.86, 0.64) * lamp * 0.75);
  } else {
    float diffuse = max(dot(n, u_sun_direction), 0.0);
    float sky = 0.6 + 0.4 * n.y;
    lit = albedo * (u_ambient * sky + u_sun_color * diffuse);
    lit = fogged(lit, distance);
  }
  o_color = vec4(lit, u_color.a);
}
)";

// Put together when the program is built, so that the fog is written once.
inline std::string mesh_fragment() {
  return std::string(mesh_fragment_inputs) + std::string(fog) + std::string(mesh_fragment_main);
}

}  // namespace fm::shaders
