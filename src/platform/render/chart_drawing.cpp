#include "platform/render/chart_drawing.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/chart.h"
#include "platform/ui/text.h"

namespace fm {

namespace {

ImU32 to_color(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

constexpr ImU32 frame_color = IM_COL32(20, 22, 18, 235);
constexpr ImU32 grid_color = IM_COL32(255, 255, 255, 40);
constexpr ImU32 axis_text_color = IM_COL32(200, 200, 190, 255);
constexpr ImU32 title_color = IM_COL32(245, 240, 220, 255);

struct Pen {
  ImDrawList& list;
  ImFont& font;
  float pixels;
  float width(const std::string& text) const { return font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.c_str()).x; }
  void text(ImVec2 at, ImU32 color, const std::string& text, float size_factor = 1.0f) const {
    list.AddText(&font, pixels * size_factor, ImVec2(std::floor(at.x), std::floor(at.y)), color, text.c_str());
  }
};

// The title and, after it, each series' colour, name and latest value;
// returns the height it took.
float draw_legend(const Pen& pen, const Chart& chart, ImVec2 at, float right) {
  const std::string title = translated(chart, chart.title);
  pen.text(at, title_color, title);
  float x = at.x + pen.width(title) + pen.pixels * 0.8f;
  float y = at.y;
  for (size_t i = 0; i < chart.labels.size(); ++i) {
    std::string entry = translated(chart, chart.labels[i]);
    if (!chart.is_empty() && i < chart.values.size() && !chart.values[i].empty()) {
      entry += " " + Chart::number_text(chart.values[i].back());
    }
    const float w = pen.pixels * 0.9f + pen.width(entry);
    if (x + w > right) {  // the next line
      x = at.x;
      y += pen.pixels * 1.15f;
    }
    const float box = pen.pixels * 0.6f;
    const ImVec2 corner(x, y + (pen.pixels - box) * 0.5f);
    pen.list.AddRectFilled(corner, ImVec2(corner.x + box, corner.y + box), to_color(chart.color_of(i)), 2.0f);
    pen.text(ImVec2(x + pen.pixels * 0.8f, y), axis_text_color, entry);
    x += w + pen.pixels * 0.7f;
  }
  return y - at.y + pen.pixels * 1.25f;
}

void draw_series(ImDrawList& list, const Chart& chart, size_t i, ImVec2 a, ImVec2 b, float top, float thickness) {
  const std::vector<float>& v = chart.values[i];
  const size_t n = std::min(v.size(), chart.times.size());
  if (n == 0) return;
  const double t0 = chart.times.front(), t1 = chart.times[n - 1];
  const auto point = [&](size_t k) {
    const float fx = t1 > t0 ? static_cast<float>((chart.times[k] - t0) / (t1 - t0)) : 1.0f;
    const float fy = std::clamp(v[k] / top, 0.0f, 1.0f);
    return ImVec2(a.x + (b.x - a.x) * fx, b.y - (b.y - a.y) * fy);
  };
  const ImU32 color = to_color(chart.color_of(i));
  if (n == 1) {
    list.AddCircleFilled(point(0), thickness * 1.5f, color);
    return;
  }
  std::vector<ImVec2> points;
  points.reserve(n);
  for (size_t k = 0; k < n; ++k) points.push_back(point(k));
  list.AddPolyline(points.data(), static_cast<int>(points.size()), color, 0, thickness);
}

// Whole units: the first sample comes a few seconds in, and "0.1" would
// read as noise.
std::string time_text(const Chart& chart, double seconds, bool first) {
  const double units = seconds / chart.seconds_per_unit;
  return Chart::number_text(static_cast<float>(first ? std::floor(units) : std::round(units))) + " " +
         translated(chart, chart.time_unit);
}

}  // namespace

void draw_chart(ImDrawList& list, ImFont& font, const Chart& chart, ImVec2 top_left, ImVec2 bottom_right, float scale) {
  const Pen pen{list, font, std::max(chart.font_size * scale, 1.0f)};
  const float pad = pen.pixels * 0.45f;
  list.AddRectFilled(top_left, bottom_right, frame_color, 6.0f * scale);
  const float legend = draw_legend(pen, chart, ImVec2(top_left.x + pad, top_left.y + pad), bottom_right.x - pad);

  const float top = chart.top_value();
  const std::string top_text = Chart::number_text(top);
  const float small = 0.85f;
  const ImVec2 a(top_left.x + pad + pen.width(top_text) * small + pad, top_left.y + pad + legend + pen.pixels * 0.3f);
  const ImVec2 b(bottom_right.x - pad, bottom_right.y - pad - pen.pixels * small * 1.1f);
  if (b.x <= a.x || b.y <= a.y) return;
  for (const float f : {0.0f, 0.5f, 1.0f}) {
    const float y = b.y - (b.y - a.y) * f;
    list.AddLine(ImVec2(a.x, y), ImVec2(b.x, y), grid_color, 1.0f);
  }
  pen.text(ImVec2(top_left.x + pad, a.y - pen.pixels * small * 0.5f), axis_text_color, top_text, small);
  pen.text(ImVec2(top_left.x + pad, b.y - pen.pixels * small * 0.5f), axis_text_color, "0", small);
  if (chart.is_empty()) {
    const std::string empty = translated(chart, chart.empty_text);
    const float w = pen.width(empty);
    pen.text(ImVec2((a.x + b.x - w) * 0.5f, (a.y + b.y - pen.pixels) * 0.5f), axis_text_color, empty);
    return;
  }
  const float thickness = std::max(1.5f, 2.5f * scale);
  for (size_t i = 0; i < chart.values.size(); ++i) draw_series(list, chart, i, a, b, top, thickness);
  const std::string first = time_text(chart, chart.times.front(), true);
  const std::string last = time_text(chart, chart.times.back(), false);
  const float label_y = b.y + pen.pixels * 0.1f;
  pen.text(ImVec2(a.x, label_y), axis_text_color, first, small);
  pen.text(ImVec2(b.x - pen.width(last) * small, label_y), axis_text_color, last, small);
}

}  // namespace fm
