#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/ui/widget.h"

namespace fm {

// A small line chart of a few series over time, meant to be read at a
// glance: a title, one coloured line per series with its latest value in
// the legend, the value axis from 0 to a round number, and the time axis
// from the first sample to the last. The content names the series and
// their colours; the code that owns the data fills `times` and `values`.
class Chart : public Widget {
 public:
  std::string title;
  std::vector<std::string> labels;  // one per series
  std::vector<glm::vec4> colors;    // one per series; missing ones are white
  std::string time_unit;            // after the time axis' numbers, such as minutes
  std::string empty_text;           // shown while there is nothing to draw
  float font_size = 18.0f;          // reference units
  float seconds_per_unit = 60.0f;   // the time axis counts in this

  std::vector<double> times;               // seconds, rising, one per value
  std::vector<std::vector<float>> values;  // a series per label

  // Sets the samples: one time and one value per series each.
  void plot(std::vector<double> sample_times, std::vector<std::vector<float>> series_values);
  bool is_empty() const { return times.empty(); }
  // The top of the value axis: 1, 2 or 5 times a power of ten, at or above
  // every value (and at least 1).
  float top_value() const;
  glm::vec4 color_of(size_t series) const;
  // A value as the legend writes it: whole numbers without a point.
  static std::string number_text(float value);
};

// The smallest of 1, 2, 5, 10, 20, 50 ... at or above `value`.
float round_ceiling(float value);

}  // namespace fm
