#include "gameflow/colony_history.h"

#include <algorithm>

#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(Colony_History) {
  type.field("sample_time", &Colony_History::sample_time, in_range(0.1, 3600))
      .field("capacity", &Colony_History::capacity, in_range(2, 100000));
}

void Colony_History::on_create() {
  capacity = std::max(2, capacity - capacity % 2);
  stretch_ = sample_time;
  // The colony was founded when the frame that made it began, so that in a
  // run that starts on the game scene its time is the game clock's.
  origin_ = std::max(0.0, scene().clock().time_precise() - scene().clock().frame_time());
  stretch_start_ = 0.0;
  income_seen_ = income_so_far();
  deaths_seen_ = deaths_so_far();
}

double Colony_History::colony_time() const { return scene().clock().time_precise() - origin_; }

// A hair's tolerance: the clock adds frame after frame of 0.02 s, and a
// sample due at 300 s must not wait for the frame after.
void Colony_History::late_tick() {
  if (colony_time() + 1e-6 >= stretch_start_ + stretch_) sample();
}

int Colony_History::income_so_far() const {
  const EventLog& events = event_log(scene());
  return events.count("food stored") + events.count("player stored food");
}

int Colony_History::deaths_so_far() const {
  const EventLog& events = event_log(scene());
  return events.count("ant killed") + events.count("player died");
}

void Colony_History::sample() {
  ColonySample s;
  s.time = colony_time();
  s.span = static_cast<float>(std::max(s.time - stretch_start_, 1e-3));
  s.census = take_colony_census(scene());
  const int income = income_so_far(), deaths = deaths_so_far();
  s.food_income = income - income_seen_;
  s.deaths = deaths - deaths_seen_;
  income_seen_ = income;
  deaths_seen_ = deaths;
  stretch_start_ = s.time;
  add(s);
}

void Colony_History::add(const ColonySample& sample) {
  samples_.push_back(sample);
  ++version_;
  if (static_cast<int>(samples_.size()) >= capacity) thin();
}

void Colony_History::thin() {
  std::deque<ColonySample> halved;
  for (size_t i = 0; i + 1 < samples_.size(); i += 2) halved.push_back(merged(samples_[i], samples_[i + 1]));
  if (samples_.size() % 2 == 1) halved.push_back(samples_.back());
  samples_ = std::move(halved);
  stretch_ *= 2.0;
}

std::vector<std::string> Colony_History::history_lines() const {
  std::vector<std::string> lines;
  lines.reserve(samples_.size());
  for (const ColonySample& s : samples_) lines.push_back(sample_line(s));
  return lines;
}

HistoryReading Colony_History::restore_history(const std::vector<std::string>& lines) {
  HistoryReading reading;
  samples_.clear();
  stretch_ = sample_time;
  const std::string tag = std::string(colony_sample_tag) + ";";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(tag, 0) != 0) continue;
    const std::optional<ColonySample> s = parse_sample_line(lines[i]);
    if (!s || (!samples_.empty() && s->time <= samples_.back().time)) {
      reading.refused_lines.push_back(i + 1);
      continue;
    }
    samples_.push_back(*s);
    // A thinned history goes on at its own pace.
    while (stretch_ < s->span * 0.99) stretch_ *= 2.0;
    if (static_cast<int>(samples_.size()) >= capacity) thin();
  }
  reading.samples = samples_.size();
  const double last = samples_.empty() ? 0.0 : samples_.back().time;
  origin_ = scene().clock().time_precise() - last;
  stretch_start_ = last;
  income_seen_ = income_so_far();
  deaths_seen_ = deaths_so_far();
  ++version_;
  return reading;
}

}  // namespace fm
