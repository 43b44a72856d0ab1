#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/input_script.h"
#include "gameflow/save_text.h"
#include "gameflow/saved_world.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/character_mover.h"
#include "platform/terrain/terrain.h"
#include "player/player_brain.h"
#include "support/game_scene.h"
#include "support/program_run.h"

namespace fm {
namespace {

constexpr double world_ready_at = 1.5;  // the colony is built by then

// The shipped scene with the player's ant put down at a place and heading.
struct PlayerInGame {
  testing::GameScene game{testing::MenuChoice{.size = 0}};
  Object* player = nullptr;

  PlayerInGame() {
    while (game.engine().clock().time_precise() < world_ready_at) game.engine().frame();
    player = game.scene().find("player");
  }
  void put(const glm::vec3& at, float heading) {
    player->set_position(at);
    player->set_rotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
  }
  void play(const std::string& text) {
    // A step after the last wait, so that the wait is played out too.
    auto read = parse_input_script(text + "axis Horizontal 0\n", "play.txt");
    ASSERT_TRUE(read.script) << read.error;
    ScriptPlayer script(std::move(*read.script));
    while (!script.finished()) {
      script.before_frame(game.scene());
      game.engine().frame();
    }
  }
  float ground_at(const glm::vec3& p) { return game.scene().find_component<Terrain>()->height_at(p); }
};

// Heading (degrees about up, 0 facing +z) of the way from `from` to `to`.
float heading_towards(const glm::vec3& from, const glm::vec3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

class DropAgainstTheApple : public ::testing::TestWithParam<int> {};

// Pressed into the apple by the nest from any side, the ant bites a piece
// off and puts it down there; the piece lies outside the apple and the
// ant walks away.
TEST_P(DropAgainstTheApple, ThePieceLiesOutsideTheAppleAndTheAntWalksAway) {
  PlayerInGame play;
  Object* apple = play.game.scene().find("Apple by the nest");
  ASSERT_NE(apple, nullptr);
  const glm::vec3 centre = apple->position();
  const float round = glm::radians(float(GetParam()));
  glm::vec3 start = centre + glm::vec3(std::sin(round), 0.0f, std::cos(round)) * 5.0f;
  start.y = play.ground_at(start) + 0.05f;
  play.put(start, heading_towards(start, centre));
  Player_Brain& brain = *play.player->get_component<Player_Brain>();
  play.play("key w down\nwait 1.5\nkey w up\nwait 0.5\n");
  // Bite a piece off (the first bite may come before the apple is in focus).
  for (int bite = 0; bite < 2 && !brain.current_object_in_mandibuala; ++bite) play.play("press Mandible\nwait 4.5\n");
  ASSERT_TRUE(brain.current_object_in_mandibuala) << "no piece bitten off";
  play.play("press Mandible\nwait 1\n");  // and put it down
  ASSERT_FALSE(brain.current_object_in_mandibuala);
  const glm::vec3 pressed = play.player->position();
  for (Object* piece : play.game.scene().find_all_with_tag("obj")) {
    if (glm::distance(piece->position(), centre) < 6.0f) {
      EXPECT_GT(glm::distance(piece->position(), centre), 3.0f) << piece->name << " lies inside the apple";
    }
  }
  play.play(
      "key s down\nwait 2\nkey s up\naxis Horizontal 1\nwait 1\naxis Horizontal 0\nkey w down\nwait 2\nkey w up\n");
  EXPECT_GT(glm::distance(play.player->position(), pressed), 1.0f) << "the ant did not get away from the apple";
}

INSTANTIATE_TEST_SUITE_P(FromEveryApproach, DropAgainstTheApple, ::testing::Range(0, 360, 30));

struct EdgeWalk {
  const char* where;
  glm::vec3 from;
  float heading;
};

class WalkToTheWorldsEdge : public ::testing::TestWithParam<EdgeWalk> {};

// Walking on at the edge of the world, the ant stays on the ground there.
TEST_P(WalkToTheWorldsEdge, TheAntIsStoppedOnTheGround) {
  PlayerInGame play;
  const EdgeWalk& walk = GetParam();
  glm::vec3 start = walk.from;
  start.y = play.ground_at(start) + 0.05f;
  play.put(start, walk.heading);
  play.play("key w down\nwait 8\nkey w up\nwait 2\n");
  const glm::vec3 p = play.player->position();
  EXPECT_GT(p.y, play.ground_at(p) - 0.3f) << "fell at (" << p.x << ", " << p.y << ", " << p.z << ")";
  EXPECT_TRUE(play.player->get_component<CharacterMover>()->is_grounded());
}

INSTANTIATE_TEST_SUITE_P(AtEachSide, WalkToTheWorldsEdge,
                         ::testing::Values(EdgeWalk{"south_beside_the_hill", {410.0f, 0.0f, -50.0f}, 180.0f},
                                           EdgeWalk{"west", {310.0f, 0.0f, 200.0f}, 270.0f},
                                           EdgeWalk{"east", {690.0f, 0.0f, 200.0f}, 90.0f},
                                           EdgeWalk{"north", {500.0f, 0.0f, 420.0f}, 0.0f}),
                         [](const auto& row) { return std::string(row.param.where); });

// A save made while the ant fell off the world puts it far under
// everything; loaded, it comes back onto the ground.
TEST(PlayerBelowTheWorld, ComesBackOntoTheGround) {
  PlayerInGame play;
  play.put({347.5f, -5824.3f, -31.96f}, 0.0f);
  play.play("wait 1\n");
  const glm::vec3 p = play.player->position();
  EXPECT_NEAR(p.y, play.ground_at(p), 0.3f) << "at (" << p.x << ", " << p.y << ", " << p.z << ")";
}

// The game itself, played by a script that walks to the west edge and on:
// its report says the edge held the ant back and the ant never fell.
TEST(PlayerAtTheWorldsEdge, AScriptedWalkIsHeldThereOnTheGround) {
  testing::TempFolder data;
  const std::filesystem::path report = data.path() / "edge.json";
  const std::filesystem::path script = std::filesystem::path(FM_SOURCE_DIR) / "tools/scripts/edge_west.txt";
  const auto run =
      testing::run_program("--headless --world-size 0 --seconds 48 --script '" + script.string() + "' --report '" +
                           report.string() + "' --data-dir '" + data.path().string() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::ifstream in(report);
  const nlohmann::json figures = nlohmann::json::parse(in);
  ASSERT_TRUE(figures.contains("player")) << "a script drove the ant: the report has its figures";
  const nlohmann::json& player = figures["player"];
  EXPECT_GT(player["player_edge_seconds"].get<double>(), 2.0) << "the walk did not reach the edge";
  EXPECT_EQ(player["player_falls"].get<long long>(), 0);
  EXPECT_EQ(player["player_inside_solid"].get<long long>(), 0);
  EXPECT_LT(player["player_max_frame_move"].get<double>(), 1.0);
}

// A save's lines with the player's line ("p;x;y;z;...") moved to where a
// fall off the world had taken the ant, and the check line made anew, as
// the game that wrote them would have sealed them.
bool put_player_below_the_world(std::vector<std::string>& lines) {
  if (!lines.empty() && lines.back().rfind("end;", 0) == 0) lines.pop_back();
  bool moved = false;
  for (std::string& line : lines) {
    if (line.rfind("p;", 0) != 0) continue;
    size_t to = 2;
    for (int field = 0; field < 3 && to != std::string::npos; ++field) to = line.find(';', to + (field ? 1 : 0));
    if (to == std::string::npos) return false;
    line.replace(2, to - 2, "347.5;-5824.3;-31.96");
    moved = true;
  }
  const std::string sum = checksum_text(join_lines(lines));
  lines.push_back("end;" + std::to_string(lines.size()) + ";" + sum);
  return moved;
}

// A game saved while its ant fell off the world keeps the ant far under
// everything; loaded again, the ant comes back onto the ground and the next
// save has it there.
TEST(PlayerAtTheWorldsEdge, ASaveMadeWhileFallingLoadsWithTheAntOnTheGround) {
  testing::TempFolder data;
  const std::string folder = " --data-dir '" + data.path().string() + "'";
  ASSERT_EQ(testing::run_program("--headless --world-size 0 --seconds 3 --save-as fell" + folder).exit_code, 0);
  // The save as a game made before the world had its edge wrote it: the
  // slot and the stored copy.
  const std::filesystem::path preferences = data.path() / "preferences.json";
  std::ifstream in(preferences);
  nlohmann::json stored = nlohmann::json::parse(in);
  in.close();
  nlohmann::json copy = nlohmann::json::parse(stored["playerData"].get<std::string>());
  std::vector<std::string> copied = copy["list_data"].get<std::vector<std::string>>();
  ASSERT_TRUE(put_player_below_the_world(copied));
  copy["list_data"] = copied;
  stored["playerData"] = copy.dump();
  std::ofstream(preferences) << stored.dump();
  const std::filesystem::path slot = data.path() / "fell_savegame.dat";
  std::vector<std::string> lines;
  {
    std::ifstream slot_in(slot);
    for (std::string line; std::getline(slot_in, line);) lines.push_back(line);
  }
  ASSERT_TRUE(put_player_below_the_world(lines));
  std::ofstream(slot) << join_lines(lines);

  const auto run = testing::run_program("--headless --seconds 3 --load fell --save-as back --events" + folder);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("player came back to the ground"), std::string::npos) << run.output;
  std::ifstream saved(data.path() / "back_savegame.dat");
  std::string line;
  while (std::getline(saved, line) && line.rfind("p;", 0) != 0) {
  }
  ASSERT_EQ(line.rfind("p;", 0), 0u) << "no player in the save";
  const float y = std::stof(line.substr(line.find(';', 2) + 1));
  EXPECT_GT(y, 100.0f) << line;
  EXPECT_LT(y, 130.0f) << line;
}

}  // namespace
}  // namespace fm
