#include "platform/render/icon_picture.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "platform/render/mesh_data.h"
#include "platform/render/models/model_library.h"

namespace fm {

namespace {

// Seen from above and a little behind, turned a quarter, head to the top left.
glm::mat4 view_matrix() {
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(140.0f), glm::vec3(0, 1, 0));
  const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), glm::radians(60.0f), glm::vec3(1, 0, 0));
  // Model y is up and z forward; the picture's y runs down.
  const glm::mat4 to_picture(glm::vec4(1, 0, 0, 0), glm::vec4(0, -1, 0, 0), glm::vec4(0, 0, -1, 0),
                             glm::vec4(0, 0, 0, 1));
  return to_picture * tilt * turn;
}

std::vector<IconTriangle> ant_triangles() {
  std::vector<ModelPart> parts;
  build_model(ModelKind::ant_worker, nullptr, true, parts);
  const glm::mat4 view = view_matrix();
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, -0.8f, -0.6f));  // view space, from the upper left
  std::vector<IconTriangle> out;
  for (const ModelPart& part : parts) {
    const MeshData mesh = primitive_mesh(part.primitive);
    const glm::mat4 to_view = view * part.transform;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      IconTriangle t;
      glm::vec3* corners[3] = {&t.a, &t.b, &t.c};
      for (int k = 0; k < 3; ++k) {
        *corners[k] =
            glm::vec3(to_view * glm::vec4(mesh.vertices[mesh.indices[i + static_cast<size_t>(k)]].position, 1.0f));
      }
      glm::vec3 normal = glm::cross(t.b - t.a, t.c - t.a);
      if (glm::length(normal) < 1e-9f) continue;
      normal = glm::normalize(normal);
      if (normal.z > 0) normal = -normal;  // the side facing the eye
      const float shade = 0.35f + 0.65f * std::max(glm::dot(normal, -light), 0.0f);
      t.color = glm::vec4(glm::vec3(part.color) * shade + glm::vec3(0.04f), part.color.w);
      out.push_back(t);
    }
  }
  return out;
}

// Scales and centres the triangles into a square of `size` with a margin.
void fit(std::vector<IconTriangle>& triangles, float size) {
  glm::vec2 low(1e9f), high(-1e9f);
  for (const IconTriangle& t : triangles) {
    for (const glm::vec3& p : {t.a, t.b, t.c}) {
      low = glm::min(low, glm::vec2(p));
      high = glm::max(high, glm::vec2(p));
    }
  }
  const float scale = size * 0.9f / std::max(high.x - low.x, high.y - low.y);
  const glm::vec2 offset = glm::vec2(size * 0.5f) - (low + high) * 0.5f * scale;
  for (IconTriangle& t : triangles) {
    for (glm::vec3* p : {&t.a, &t.b, &t.c}) *p = glm::vec3(glm::vec2(*p) * scale + offset, p->z);
  }
  // Far first, for the painter's order of the SVG.
  std::sort(triangles.begin(), triangles.end(),
            [](const IconTriangle& l, const IconTriangle& r) { return l.a.z + l.b.z + l.c.z > r.a.z + r.b.z + r.c.z; });
}

}  // namespace

std::vector<IconTriangle> icon_triangles(int size) {
  std::vector<IconTriangle> triangles = ant_triangles();
  fit(triangles, static_cast<float>(size));
  return triangles;
}

// Depth-tested, drawn four times larger and averaged down for smooth edges.
std::vector<unsigned char> icon_pixels(const std::vector<IconTriangle>& fitted, int size) {
  std::vector<IconTriangle> triangles = fitted;
  constexpr int samples = 4;
  const int big = size * samples;
  for (IconTriangle& t : triangles) {
    for (glm::vec3* p : {&t.a, &t.b, &t.c}) *p = glm::vec3(glm::vec2(*p) * static_cast<float>(samples), p->z);
  }
  std::vector<float> depth(static_cast<size_t>(big * big), 1e9f);
  std::vector<glm::vec4> color(static_cast<size_t>(big * big), glm::vec4(0.0f));
  for (const IconTriangle& t : triangles) {
    const glm::vec2 a(t.a), b(t.b), c(t.c);
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-6f) continue;
    const int x0 = std::max(0, static_cast<int>(std::min({a.x, b.x, c.x})));
    const int x1 = std::min(big - 1, static_cast<int>(std::max({a.x, b.x, c.x})));
    const int y0 = std::max(0, static_cast<int>(std::min({a.y, b.y, c.y})));
    const int y1 = std::min(big - 1, static_cast<int>(std::max({a.y, b.y, c.y})));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float wa = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
        const float wb = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
        const float wc = 1.0f - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        const float z = wa * t.a.z + wb * t.b.z + wc * t.c.z;
        const size_t at = static_cast<size_t>(y * big + x);
        if (z >= depth[at]) continue;
        depth[at] = z;
        color[at] = glm::vec4(glm::vec3(t.color), 1.0f);
      }
    }
  }
  std::vector<unsigned char> pixels(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec4 sum(0.0f);
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const glm::vec4 c = color[static_cast<size_t>((y * samples + sy) * big + x * samples + sx)];
          sum += glm::vec4(glm::vec3(c) * c.w, c.w);  // premultiplied, so edges do not darken
        }
      }
      sum /= static_cast<float>(samples * samples);
      const glm::vec3 rgb = sum.w > 0 ? glm::vec3(sum) / sum.w : glm::vec3(0.0f);
      unsigned char* out = &pixels[static_cast<size_t>((y * size + x) * 4)];
      for (int k = 0; k < 3; ++k) out[k] = static_cast<unsigned char>(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f + 0.5f);
      out[3] = static_cast<unsigned char>(sum.w * 255.0f + 0.5f);
    }
  }
  return pixels;
}

}  // namespace fm
