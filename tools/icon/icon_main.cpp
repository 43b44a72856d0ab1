// Draws the game's icon from its own worker-ant model: an SVG of flat-lit
// triangles and a PNG rendered in software from the same triangles, so the
// icon is built with the game and needs no display or GPU.
//   fm_icon OUT.svg OUT.png SIZE
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <string>
#include <vector>

#include "platform/render/mesh_data.h"
#include "platform/render/models/model_library.h"

namespace {

struct Triangle {
  glm::vec3 a, b, c;  // view space: x right, y down the picture, z away from the eye
  glm::vec4 color;    // lit
};

fm::MeshData shape(fm::Primitive p) {
  switch (p) {
    case fm::Primitive::sphere:
      return fm::shapes::sphere(8, 12);
    case fm::Primitive::sphere_low:
      return fm::shapes::sphere(5, 8);
    case fm::Primitive::cylinder:
      return fm::shapes::cylinder(8);
    case fm::Primitive::cone:
      return fm::shapes::cone(10);
    case fm::Primitive::box:
      return fm::shapes::box();
    case fm::Primitive::disc:
      return fm::shapes::disc(16);
    default:
      return {};
  }
}

// Seen from above and a little behind, turned a quarter, head to the top left.
glm::mat4 view_matrix() {
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(140.0f), glm::vec3(0, 1, 0));
  const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), glm::radians(60.0f), glm::vec3(1, 0, 0));
  // Model y is up and z forward; the picture's y runs down.
  const glm::mat4 to_picture(glm::vec4(1, 0, 0, 0), glm::vec4(0, -1, 0, 0), glm::vec4(0, 0, -1, 0),
                             glm::vec4(0, 0, 0, 1));
  return to_picture * tilt * turn;
}

std::vector<Triangle> ant_triangles() {
  std::vector<fm::ModelPart> parts;
  fm::build_model(fm::ModelKind::ant_worker, nullptr, true, parts);
  const glm::mat4 view = view_matrix();
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, -0.8f, -0.6f));  // view space, from the upper left
  std::vector<Triangle> out;
  for (const fm::ModelPart& part : parts) {
    const fm::MeshData mesh = shape(part.primitive);
    const glm::mat4 to_view = view * part.transform;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      Triangle t;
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
void fit(std::vector<Triangle>& triangles, float size) {
  glm::vec2 low(1e9f), high(-1e9f);
  for (const Triangle& t : triangles) {
    for (const glm::vec3& p : {t.a, t.b, t.c}) {
      low = glm::min(low, glm::vec2(p));
      high = glm::max(high, glm::vec2(p));
    }
  }
  const float scale = size * 0.9f / std::max(high.x - low.x, high.y - low.y);
  const glm::vec2 offset = glm::vec2(size * 0.5f) - (low + high) * 0.5f * scale;
  for (Triangle& t : triangles) {
    for (glm::vec3* p : {&t.a, &t.b, &t.c}) *p = glm::vec3(glm::vec2(*p) * scale + offset, p->z);
  }
  // Far first, for the painter's order of the SVG.
  std::sort(triangles.begin(), triangles.end(),
            [](const Triangle& l, const Triangle& r) { return l.a.z + l.b.z + l.c.z > r.a.z + r.b.z + r.c.z; });
}

std::string hex(glm::vec4 c) {
  char text[8];
  const auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.x), channel(c.y), channel(c.z));
  return text;
}

bool write_svg(const std::vector<Triangle>& triangles, int size, const std::string& file) {
  std::ofstream out(file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size
      << "\" height=\"" << size << "\" viewBox=\"0 0 " << size << ' ' << size << "\">\n";
  char point[64];
  for (const Triangle& t : triangles) {
    // A thin outline in the fill's colour closes the seams between triangles.
    const std::string color = hex(t.color);
    out << "<path fill=\"" << color << "\" stroke=\"" << color << "\" stroke-width=\"0.4\" stroke-linejoin=\"round\"";
    if (t.color.w < 0.99f) out << " opacity=\"" << t.color.w << '"';
    out << " d=\"";
    std::snprintf(point, sizeof point, "M%.1f %.1fL%.1f %.1fL%.1f %.1fz", t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y);
    out << point << "\"/>\n";
  }
  out << "</svg>\n";
  return static_cast<bool>(out.flush());
}

// Depth-tested, drawn four times larger and averaged down for smooth edges.
bool write_png(std::vector<Triangle> triangles, int size, const std::string& file) {
  constexpr int samples = 4;
  const int big = size * samples;
  for (Triangle& t : triangles) {
    for (glm::vec3* p : {&t.a, &t.b, &t.c}) *p = glm::vec3(glm::vec2(*p) * static_cast<float>(samples), p->z);
  }
  std::vector<float> depth(static_cast<size_t>(big * big), 1e9f);
  std::vector<glm::vec4> color(static_cast<size_t>(big * big), glm::vec4(0.0f));
  for (const Triangle& t : triangles) {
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
  return stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: fm_icon OUT.svg OUT.png SIZE\n", stderr);
    return 2;
  }
  const int size = std::atoi(argv[3]);
  if (size < 16 || size > 1024) {
    std::fputs("fm_icon: SIZE must be 16 to 1024\n", stderr);
    return 2;
  }
  std::vector<Triangle> triangles = ant_triangles();
  fit(triangles, static_cast<float>(size));
  if (!write_svg(triangles, size, argv[1]) || !write_png(triangles, size, argv[2])) {
    std::fprintf(stderr, "fm_icon: cannot write %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
