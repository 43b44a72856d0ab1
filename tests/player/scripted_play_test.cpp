// Plays of the shipped game by the player's own inputs (the scripts under
// tools/scripts/), run headless as a player's session and judged by what
// its event log and its save say.
#include "support/scripted_play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <limits>

namespace fm {
namespace {

using testing::ScriptedPlay;

glm::vec3 place_of(const std::vector<std::string>& row) {
  return {std::stof(row.at(1)), std::stof(row.at(2)), std::stof(row.at(3))};
}

TEST(ScriptedPlay, TheMaleFliesWithBeatingWingsAndLands) {
  const ScriptedPlay play = testing::play_script("play_male_flight.txt", {.seconds = 12});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  const auto up = play.first("player flew up");
  ASSERT_TRUE(up) << play.output;
  const auto beat = play.first("player's wings beat", up->time, "Male body");
  ASSERT_TRUE(beat) << "the male's own wings beat in the air\n" << play.output;
  EXPECT_LT(beat->time - up->time, 0.2);
  const auto folded = play.first("player's wings folded", beat->time, "Male body");
  ASSERT_TRUE(folded) << "and fold when it lands\n" << play.output;
  EXPECT_GT(folded->time - beat->time, 1.0) << "after a flight, not a hop";
}

struct BroodCase {
  double seconds;
  const char* tag;  // of the save line: "e" an egg, "l" a larva
};
void PrintTo(const BroodCase& c, std::ostream* out) { *out << c.tag << " at " << c.seconds << " s"; }
class LaidBrood : public ::testing::TestWithParam<BroodCase> {};

// The player stands on the ground, so its feet tell where the floor is.
TEST_P(LaidBrood, RestsOnTheGroundBesideTheQueen) {
  const ScriptedPlay play =
      testing::play_script("play_lay_egg.txt", {.seconds = GetParam().seconds, .arguments = "--save-as brood"});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  ASSERT_TRUE(play.first("player laid an egg")) << play.output;
  EXPECT_GE(play.report.value("sound", nlohmann::json::object()).value("lay", 0), 1) << "the laying is heard";
  const auto rows = play.saved("brood");
  glm::vec3 feet{0.0f};
  for (const auto& row : rows)
    if (row.at(0) == "p") feet = place_of(row);
  float nearest = std::numeric_limits<float>::max();
  glm::vec3 laid{0.0f};
  for (const auto& row : rows) {
    if (row.at(0) != GetParam().tag) continue;
    const glm::vec3 at = place_of(row);
    if (glm::distance(at, feet) < nearest) nearest = glm::distance(at, feet), laid = at;
  }
  ASSERT_LT(nearest, 3.0f) << "beside the queen";
  EXPECT_GE(laid.y - feet.y, -0.05f);
  EXPECT_LT(laid.y - feet.y, 0.35f) << "on the ground, not in the air";
}

INSTANTIATE_TEST_SUITE_P(EggThenLarva, LaidBrood, ::testing::Values(BroodCase{8, "e"}, BroodCase{100, "l"}));

TEST(ScriptedPlay, APieceBittenOffIsEatenFromTheMouth) {
  const ScriptedPlay play = testing::play_script("play_eat_bitten_piece.txt", {.seconds = 20});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  const auto bitten = play.first("player bit a piece off");
  ASSERT_TRUE(bitten) << play.output;
  const auto eaten = play.first("player ate", bitten->time);
  ASSERT_TRUE(eaten) << play.output;
  EXPECT_FALSE(play.first("player picked up", bitten->time)) << "eaten without putting it down";
  EXPECT_EQ(play.all("player ate").size(), 2u) << "two halves";
}

TEST(ScriptedPlay, AnAntFollowsFeedsThePlayerPatrolsAndStops) {
  const ScriptedPlay play = testing::play_script("play_orders.txt", {.seconds = 60});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  double at = 0.0;
  for (const char* kind :
       {"player ordered to follow", "player ordered to feed it", "player is fed by", "player was fed",
        "player ordered to patrol", "player opened the panel of", "player ordered to stop patrolling"}) {
    const auto e = play.first(kind, at);
    ASSERT_TRUE(e) << "no '" << kind << "' after the orders before it\n" << play.output;
    at = e->time;
  }
  const std::string fed = play.first("player was fed")->detail;  // "0.85 → 1"
  const size_t arrow = fed.find(" → ");
  ASSERT_NE(arrow, std::string::npos) << fed;
  EXPECT_GT(std::stof(fed.substr(arrow + 5)), std::stof(fed.substr(0, arrow))) << "the energy rose";
}

// The place in an event's detail after `lead`, as "(465.3, 113.0, 33.5)".
glm::vec3 place_after(const std::string& detail, const std::string& lead) {
  glm::vec3 at{0.0f};
  const size_t from = detail.find(lead);
  if (from == std::string::npos ||
      std::sscanf(detail.c_str() + from + lead.size(), "(%f, %f, %f)", &at.x, &at.y, &at.z) != 3)
    ADD_FAILURE() << "no place after '" << lead << "' in " << detail;
  return at;
}

// A follower does not stay at the point: from there it walks about again.
TEST(ScriptedPlay, AForagerGoesWhereThePlayersMarkersPoint) {
  const ScriptedPlay play = testing::play_script("play_destination_marker.txt", {.seconds = 120});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  const auto placed = play.first("player placed a marker");
  ASSERT_TRUE(placed) << play.output;
  EXPECT_EQ(placed->detail, "to point 1");
  const auto followed = play.first("marker followed", placed->time);
  ASSERT_TRUE(followed) << play.output;
  const glm::vec3 point = place_after(followed->detail, " to ");
  const auto reached = play.first("marker point reached", followed->time);
  ASSERT_TRUE(reached) << "a follower gets to the point (" << followed->detail << ")\n" << play.output;
  const glm::vec3 at = place_after(reached->detail, " at ");
  // A trip over the surface ends 4 m short on the flat; places are to a tenth.
  EXPECT_LE(glm::distance(glm::vec2(at.x, at.z), glm::vec2(point.x, point.z)), 4.1f) << reached->detail;
}

TEST(ScriptedPlay, ALarvaHatchedBesideThePlayerIsFedAPieceOfApple) {
  const ScriptedPlay play = testing::play_script("play_feed_larva.txt", {.seconds = 110});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  const auto bitten = play.first("player bit a piece off");
  ASSERT_TRUE(bitten) << play.output;
  const auto hatched = play.first("egg hatched", bitten->time);
  ASSERT_TRUE(hatched) << play.output;
  const auto fed = play.first("player fed", hatched->time);
  ASSERT_TRUE(fed) << play.output;
  EXPECT_EQ(fed->detail.rfind("Larva", 0), 0u) << fed->detail;
  EXPECT_FALSE(play.first("player ate")) << "the piece went to the larva";
}

}  // namespace
}  // namespace fm
