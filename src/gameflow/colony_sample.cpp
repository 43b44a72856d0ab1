#include "gameflow/colony_sample.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "gameflow/save_text.h"

namespace fm {

namespace {

constexpr size_t count_fields = 10;
constexpr size_t line_fields = 3 + count_fields;

std::array<int*, count_fields> counts_of(ColonySample& s) {
  ColonyCensus& c = s.census;
  return {&c.forager, &c.nest_worker, &c.queen,       &c.male,        &c.eggs,
          &c.larvae,  &c.pupae,       &c.food_stored, &s.food_income, &s.deaths};
}

}  // namespace

ColonySample merged(const ColonySample& earlier, const ColonySample& later) {
  ColonySample both = later;
  both.span = earlier.span + later.span;
  both.food_income = earlier.food_income + later.food_income;
  both.deaths = earlier.deaths + later.deaths;
  return both;
}

std::string sample_line(const ColonySample& sample) {
  ColonySample copy = sample;
  // Seconds to the hundredth: seven significant digits would round a
  // colony older than a day and a bit.
  char time[32];
  const auto written = std::to_chars(time, time + sizeof time, sample.time, std::chars_format::fixed, 2);
  std::vector<std::string> fields = {std::string(colony_sample_tag), std::string(time, written.ptr),
                                     format_float(sample.span)};
  for (const int* count : counts_of(copy)) fields.push_back(format_int(*count));
  return join_fields(fields);
}

std::optional<ColonySample> parse_sample_line(std::string_view line) {
  const std::vector<std::string_view> fields = split_fields(line);
  if (fields.size() != line_fields || fields[0] != colony_sample_tag) return std::nullopt;
  ColonySample sample;
  // A double: a float would round the times of long colonies.
  const std::string_view time = fields[1];
  const auto read = std::from_chars(time.data(), time.data() + time.size(), sample.time, std::chars_format::fixed);
  const auto span = parse_float(fields[2]);
  if (read.ec != std::errc() || read.ptr != time.data() + time.size() || !std::isfinite(sample.time) ||
      sample.time < 0.0 || !span || *span <= 0.0f)
    return std::nullopt;
  sample.span = *span;
  size_t at = 3;
  for (int* count : counts_of(sample)) {
    const auto value = parse_int(fields[at++]);
    if (!value || *value < 0) return std::nullopt;
    *count = *value;
  }
  return sample;
}

}  // namespace fm
