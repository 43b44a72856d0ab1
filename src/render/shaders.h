#pragma once
#include <string_view>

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
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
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
  gl_Position = u_view_projection * world;
}
)";

inline constexpr std::string_view model_fragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec3 u_sun_direction;   // towards the sun
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform vec3 u_camera_position;
layout(location = 0) out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  // Shells are seen from inside and wings from both sides.
  if (!gl_FrontFacing) n = -n;
  vec3 to_eye = normalize(u_camera_position - v_world);
  if (dot(n, to_eye) < 0.0) n = -n;
  float diffuse = max(dot(n, u_sun_direction), 0.0);
  float sky = 0.6 + 0.4 * n.y;
  vec3 half_vector = normalize(u_sun_direction + to_eye);
  float shine = pow(max(dot(n, half_vector), 0.0), 24.0) * 0.25;
  vec3 lit = v_color.rgb * (u_ambient * sky + u_sun_color * diffuse) + u_sun_color * shine * diffuse;
  float distance = length(u_camera_position - v_world) * u_fog_density;
  float fog = exp(-distance * distance);
  o_color = vec4(mix(u_fog_color, lit, fog), v_color.a);
}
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
  vec3 color = up >= 0.0 ? mix(u_horizon, u_top, pow(up, 0.6)) : mix(u_horizon, u_ground, min(-up * 4.0, 1.0));
  float sun = max(dot(direction, u_sun_direction), 0.0);
  color += u_sun_color * u_sun_size * (pow(sun, 800.0) * 2.0 + pow(sun, 12.0) * 0.15);
  o_color = vec4(color, 1.0);
}
)";

}  // namespace fm::shaders
