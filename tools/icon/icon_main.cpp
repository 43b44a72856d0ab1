// Draws the game's icon from its own worker-ant model: an SVG of flat-lit
// triangles and a PNG rendered in software from the same triangles, so the
// icon is built with the game and needs no display or GPU.
//   fm_icon OUT.svg OUT.png SIZE
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/icon_picture.h"

namespace {

std::string hex(glm::vec4 c) {
  char text[8];
  const auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.x), channel(c.y), channel(c.z));
  return text;
}

bool write_svg(const std::vector<fm::IconTriangle>& triangles, int size, const std::string& file) {
  std::ofstream out(file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size
      << "\" height=\"" << size << "\" viewBox=\"0 0 " << size << ' ' << size << "\">\n";
  char point[64];
  for (const fm::IconTriangle& t : triangles) {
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
  const std::vector<fm::IconTriangle> triangles = fm::icon_triangles(size);
  const std::vector<unsigned char> pixels = fm::icon_pixels(triangles, size);
  if (!write_svg(triangles, size, argv[1]) || stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4) == 0) {
    std::fprintf(stderr, "fm_icon: cannot write %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
