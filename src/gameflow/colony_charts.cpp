#include "gameflow/colony_charts.h"

#include <functional>
#include <vector>

#include "gameflow/colony_history.h"
#include "platform/content/type_builder.h"
#include "platform/core/scene.h"
#include "platform/ui/chart.h"

namespace fm {

FM_COMPONENT(Colony_Charts) {
  type.field("history", &Colony_Charts::history)
      .field("ants_chart", &Colony_Charts::ants_chart)
      .field("brood_chart", &Colony_Charts::brood_chart)
      .field("food_chart", &Colony_Charts::food_chart)
      .field("deaths_chart", &Colony_Charts::deaths_chart)
      .operation("fill", &Colony_Charts::fill);
}

namespace {

using Measure = std::function<float(const ColonySample&)>;

void plot(const Ref<Chart>& chart, const std::vector<double>& times, const std::deque<ColonySample>& samples,
          const std::vector<Measure>& measures) {
  Chart* c = chart.get();
  if (!c) return;
  std::vector<std::vector<float>> series(measures.size());
  for (size_t i = 0; i < measures.size(); ++i) {
    series[i].reserve(samples.size());
    for (const ColonySample& s : samples) series[i].push_back(measures[i](s));
  }
  c->plot(times, std::move(series));
}

// Pieces brought in over the minute before each sample (or its own
// stretch, when that is longer), per minute: a few pieces every 5 s would
// draw as a comb, and thinned stretches read the same as fine ones.
Measure income_per_minute(const std::deque<ColonySample>& samples) {
  return [&samples, at = size_t{0}](const ColonySample& s) mutable {
    while (at < samples.size() && &samples[at] != &s) ++at;
    float seconds = 0.0f;
    int pieces = 0;
    for (size_t k = at + 1; k-- > 0 && (seconds < 60.0f * 0.999f);) {
      seconds += samples[k].span;
      pieces += samples[k].food_income;
    }
    return seconds > 0.0f ? pieces * 60.0f / seconds : 0.0f;
  };
}

}  // namespace

void Colony_Charts::tick() {
  if (!history) history = scene().find_component<Colony_History>(true);
  const Colony_History* h = history.get();
  if (!h || (shown_ && h->version() == shown_version_)) return;
  fill();
}

void Colony_Charts::fill() {
  if (!history) history = scene().find_component<Colony_History>(true);
  const Colony_History* h = history.get();
  if (!h) return;
  shown_ = true;
  shown_version_ = h->version();
  const std::deque<ColonySample>& samples = h->samples();
  std::vector<double> times;
  times.reserve(samples.size());
  for (const ColonySample& s : samples) times.push_back(s.time);
  const auto count = [](int ColonyCensus::*field) {
    return Measure([field](const ColonySample& s) { return static_cast<float>(s.census.*field); });
  };
  plot(ants_chart, times, samples,
       {count(&ColonyCensus::forager), count(&ColonyCensus::nest_worker), count(&ColonyCensus::queen),
        count(&ColonyCensus::male)});
  plot(brood_chart, times, samples,
       {count(&ColonyCensus::eggs), count(&ColonyCensus::larvae), count(&ColonyCensus::pupae)});
  plot(food_chart, times, samples, {count(&ColonyCensus::food_stored), income_per_minute(samples)});
  float deaths = 0.0f;
  plot(deaths_chart, times, samples, {[&deaths](const ColonySample& s) { return deaths += s.deaths; }});
}

}  // namespace fm
