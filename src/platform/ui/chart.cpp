#include "platform/ui/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(Chart) {
  type.inherit<Widget>()
      .field("title", &Chart::title)
      .field("labels", &Chart::labels)
      .field("colors", &Chart::colors, in_range(0, 1))
      .field("time_unit", &Chart::time_unit)
      .field("empty_text", &Chart::empty_text)
      .field("font_size", &Chart::font_size, in_range(1, 1000))
      .field("seconds_per_unit", &Chart::seconds_per_unit, in_range(0.001, 1e6));
}

float round_ceiling(float value) {
  if (!(value > 1.0f)) return 1.0f;
  float step = std::pow(10.0f, std::floor(std::log10(value)));
  for (;; step *= 10.0f) {
    for (const float m : {1.0f, 2.0f, 5.0f}) {
      if (m * step >= value * 0.9999f) return m * step;
    }
  }
}

void Chart::plot(std::vector<double> sample_times, std::vector<std::vector<float>> series_values) {
  times = std::move(sample_times);
  values = std::move(series_values);
}

float Chart::top_value() const {
  float highest = 0.0f;
  for (const std::vector<float>& series : values) {
    for (const float v : series) highest = std::max(highest, v);
  }
  return round_ceiling(highest);
}

glm::vec4 Chart::color_of(size_t series) const { return series < colors.size() ? colors[series] : glm::vec4(1.0f); }

std::string Chart::number_text(float value) {
  char text[32];
  if (std::abs(value - std::round(value)) < 0.05f) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
  } else {
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  }
  return text;
}

}  // namespace fm
