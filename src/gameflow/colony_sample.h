#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "colony/colony_census.h"

namespace fm {

// One point of the colony's charts: the census at the end of a stretch of
// game time, and what happened during the stretch.
struct ColonySample {
  double time = 0.0;  // game seconds since the colony was founded
  float span = 0.0f;  // seconds the stretch lasted
  ColonyCensus census;
  int food_income = 0;  // pieces brought into the store during the stretch
  int deaths = 0;       // ants killed during the stretch, the player's ant among them

  bool operator==(const ColonySample&) const = default;
};

// Two neighbouring stretches as one: the census of the later, the events
// of both.
ColonySample merged(const ColonySample& earlier, const ColonySample& later);

// The line a save carries for a sample: "ch;time;span;" and then the
// forager, nest worker, queen and male counts, the eggs, larvae, pupae,
// stored pieces, the income and the deaths. Its first three fields are
// numbers, as a save line's position is, so that a game that does not know
// the tag passes the line over.
inline constexpr std::string_view colony_sample_tag = "ch";
std::string sample_line(const ColonySample& sample);
// A line that is not a whole, sensible sample (another tag, a missing or
// broken field, a negative count or span) gives nothing.
std::optional<ColonySample> parse_sample_line(std::string_view line);

}  // namespace fm
