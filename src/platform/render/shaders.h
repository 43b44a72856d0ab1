#pragma once
#include <string>
#include <string_view>

#include "platform/render/fog.h"

namespace fm::shaders {

// Lit, fogged instances: a model matrix and a colour per instance.
inline constexpr std::string_view model_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_color;
uniform mat4 u_view_projection;
uniform mat4 u_shadow_matrix;      // world to shadow texture and depth
uniform float u_shadow_normal_bias; // metres along the normal, against self-shadowing
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_shadow;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // Rotation and scale only (no shear): dividing by the squared axis
  // lengths gives the inverse transpose without inverting a matrix.
  vec3 inverse_scale = vec3(dot(a_model0.xyz, a_model0.xyz), dot(a_model1.xyz, a_model1.xyz),
                            dot(a_model2.xyz, a_model2.xyz));
  v_normal = mat3(model) * (a_normal / max(inverse_scale, vec3(1e-8)));
  v_world = world.xyz;
  v_color = a_color;
  vec3 n = length(v_normal) > 0.0 ? normalize(v_normal) : vec3(0.0, 1.0, 0.0);
  v_shadow = u_shadow_matrix * vec4(world.xyz + n * u_shadow_normal_bias, 1.0);
  gl_Position = u_view_projection * world;
}
)";

inline constexpr std::string_view model_fragment_inputs = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_shadow;
uniform vec3 u_sun_direction;   // towards the sun
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_camera_position;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_on;        // 0: everything in sunlight
uniform float u_shadow_distance;  // metres; shadows fade out towards it
uniform float u_shadow_texel;     // one texel in texture units
uniform float u_ground;           // 1 while the terrain is drawn: soil and grass shading
layout(location = 0) out vec4 o_color;
)";

inline constexpr std::string_view model_fragment_main = R"(
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float value_noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

// How much of the sun reaches this point: 1 lit, 0 in full shade, with
// soft edges from five comparisons.
float sunlight(float distance) {
  if (u_shadow_on < 0.5) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float d = u_shadow_texel * 1.5;
  float lit = texture(u_shadow_map, p) * 2.0;
  lit += texture(u_shadow_map, p + vec3(d, d, 0.0));
  lit += texture(u_shadow_map, p + vec3(-d, d, 0.0));
  lit += texture(u_shadow_map, p + vec3(d, -d, 0.0));
  lit += texture(u_shadow_map, p + vec3(-d, -d, 0.0));
  lit /= 6.0;
  float fade = smoothstep(u_shadow_distance * 0.75, u_shadow_distance, distance);
  return mix(lit, 1.0, fade);
}

// Soil showing through grass in patches and on slopes, and a fine speckle
// near the camera, so that the ground reads as ground and not as paint.
vec3 ground_color(vec3 base, vec3 n, float distance) {
  vec2 p = v_world.xz;
  float patches = value_noise(p * 0.045) * 0.6 + value_noise(p * 0.13) * 0.4;
  float fine = value_noise(p * 1.9) * 0.6 + value_noise(p * 5.3) * 0.4;
  float near = clamp(1.0 - distance / 70.0, 0.0, 1.0);
  vec3 grass = base * (0.78 + 0.34 * value_noise(p * 0.4) + (fine - 0.5) * 0.35 * near);
  grass = mix(grass, grass * vec3(1.15, 1.05, 0.6), smoothstep(0.55, 0.8, value_noise(p * 0.08 + 17.0)));
  vec3 soil = vec3(0.40, 0.31, 0.21) * (0.85 + (fine - 0.5) * 0.4 * near);
  float bare = smoothstep(0.62, 0.78, patches) + smoothstep(0.82, 0.65, n.y);
  return mix(grass, soil, clamp(bare, 0.0, 1.0));
}

void main() {
  vec3 n = normalize(v_normal);
  // Shells are seen from inside and wings from both sides.
  if (!gl_FrontFacing) n = -n;
  vec3 to_eye = normalize(u_camera_position - v_world);
  if (dot(n, to_eye) < 0.0) n = -n;
  float eye_distance = length(u_camera_position - v_world);
  vec3 base = u_ground > 0.5 ? ground_color(v_color.rgb, n, eye_distance) : v_color.rgb;
  float diffuse = max(dot(n, u_sun_direction), 0.0) * sunlight(eye_distance);
  float sky = 0.6 + 0.4 * n.y;
  vec3 half_vector = normalize(u_sun_direction + to_eye);
  float shine = pow(max(dot(n, half_vector), 0.0), 24.0) * (u_ground > 0.5 ? 0.03 : 0.25);
  vec3 lit = base * (u_ambient * sky + u_sun_color * diffuse) + u_sun_color * shine * diffuse;
  o_color = vec4(fogged(lit, eye_distance), v_color.a);
}
)";

// Put together when the program is built, so that the fog is written once.
inline std::string model_fragment() {
  return std::string(model_fragment_inputs) + std::string(fog) + std::string(model_fragment_main);
}

// The sun's depth picture needs no colour.
inline constexpr std::string_view depth_fragment = R"(
precision highp float;
void main() {}
)";

// The sky behind everything: one triangle over the whole screen.
inline constexpr std::string_view sky_vertex = R"(
out vec2 v_ndc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_ndc = corner * 2.0 - 1.0;
  gl_Position = vec4(v_ndc, 0.999, 1.0);
}
)";

inline constexpr std::string_view sky_fragment = R"(
precision highp float;
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform float u_sun_size;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 near_point = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
  vec4 far_point = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
  vec3 direction = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
  float up = direction.y;
  // Below the horizon the sky is the fog the far ground fades into, so
  // where the drawn world ends nothing shows a line.
  vec3 color = up >= 0.0 ? mix(u_horizon, u_top, pow(up, 0.6)) : mix(u_horizon, u_ground, min(-up * 0.6, 0.25));
  float sun = max(dot(direction, u_sun_direction), 0.0);
  color += u_sun_color * u_sun_size * (pow(sun, 800.0) * 2.0 + pow(sun, 12.0) * 0.15);
  o_color = vec4(color, 1.0);
}
)";

}  // namespace fm::shaders
