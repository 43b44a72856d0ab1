#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "colony/ant_brain.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "player/player_movement.h"
#include "support/game_scene.h"

namespace fm {
namespace {

constexpr float nest_floor = 121.207f;
constexpr float mouth_floor = 112.98f;

// The game scene of the smallest world with its nest as built, the colony's
// ants taken out so that only the player's ant walks (they would only jostle
// it, and slow the test).
class NestWalk : public testing::GameScene {
 public:
  NestWalk() : GameScene(testing::MenuChoice{.size = 0}) {
    engine().run_frames(2);
    for (Ant_Brain* ant : scene().find_components<Ant_Brain>()) ant->object().set_active(false);
    player = &scene().find_component<Player_Movement>()->object();
  }
  // Holds W for `seconds` from `start`, facing `heading` (degrees about up,
  // 0 along +z), and returns where the ant was at each frame.
  std::vector<glm::vec3> walk(glm::vec3 start, float heading, float seconds) {
    player->set_position(start);
    player->set_rotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    engine().run_frames(3);
    Input& input = scene().system<Input>();
    input.set_key(Key::w, true);
    std::vector<glm::vec3> path;
    for (int frame = 0; frame * 0.02f < seconds; ++frame) {
      engine().run_frames(1);
      path.push_back(player->position());
    }
    input.set_key(Key::w, false);
    return path;
  }
  // Whether earth of the nest lies just under a point: inside a cave there
  // is always its floor; outside one, nothing or the earth far below.
  bool on_nest_floor(glm::vec3 at) {
    const auto floor =
        physics(scene()).raycast(at + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 1.5f, layers::bit(layers::nest));
    return floor && floor->collider->object().tag == "environment";
  }

  Object* player = nullptr;
};

struct WallWalk {
  const char* toward;
  glm::vec3 start;
  float heading;
};
void PrintTo(const WallWalk& w, std::ostream* out) { *out << w.toward << " at " << w.heading << " degrees"; }

// Walking into the caves' walls and ends from inside, the player's ant slides
// along them and stays in the nest: no heading finds a gap beside an opening
// or a closed end (the build markers' caps at the food and larva chambers and
// at the closed cave were walked through at 75 and 105 degrees, and the ramp's
// end where it met the queen chamber at 150).
TEST(PlayerInTheNest, WalksIntoEveryWallAndEndWithoutLeavingTheNest) {
  const WallWalk walks[] = {
      {"the food chamber's build marker", {492, 121.3f, -13}, 60},
      {"the food chamber's build marker", {492, 121.3f, -13}, 75},
      {"the food chamber's build marker", {492, 121.3f, -13}, 105},
      {"the food chamber's build marker", {492, 121.3f, -13}, 120},
      {"the larva chamber's build marker", {447, 121.3f, -13}, 255},
      {"the larva chamber's build marker", {447, 121.3f, -13}, 285},
      {"the closed cave's build marker", {469, 121.3f, -46}, 165},
      {"the closed cave's build marker", {469, 121.3f, -46}, 195},
      {"the food chamber's tunnel beside its mouth", {478, 121.3f, -12}, 60},
      {"the food chamber's tunnel beside its mouth", {478, 121.3f, -12}, 120},
      {"the larva chamber's tunnel beside its mouth", {464, 121.3f, -12}, 240},
      {"the larva chamber's tunnel beside its mouth", {464, 121.3f, -12}, 300},
      {"the ramp's end into the queen chamber", {480, 118.0f, 5}, 150},
      {"the queen chamber's wall beside the ramp", {476.5f, 121.3f, -3}, 80},
  };
  NestWalk nest;
  for (const WallWalk& w : walks) {
    SCOPED_TRACE(::testing::PrintToString(w));
    const std::vector<glm::vec3> path = nest.walk(w.start, w.heading, 3.0f);
    for (size_t frame = 0; frame < path.size(); ++frame) {
      const glm::vec3 p = path[frame];
      ASSERT_GT(p.y, mouth_floor - 0.3f) << "fell at frame " << frame << " at " << p.x << ", " << p.z;
      ASSERT_TRUE(nest.on_nest_floor(p)) << "left the nest at frame " << frame << " at " << p.x << ", " << p.y << ", "
                                         << p.z;
    }
  }
}

// From the strip before the mouth, W alone takes the ant down the entrance
// tunnel, up the ramp and into the queen chamber, sliding along the bend.
TEST(PlayerInTheNest, WalksDownTheEntranceTunnelIntoTheQueenChamber) {
  NestWalk nest;
  const std::vector<glm::vec3> path = nest.walk({481, 113.1f, 28}, 180, 9.0f);
  for (size_t frame = 0; frame < path.size(); ++frame) {
    const glm::vec3 p = path[frame];
    ASSERT_GT(p.y, mouth_floor - 0.3f) << "fell at frame " << frame;
    ASSERT_TRUE(nest.on_nest_floor(p)) << "left the nest at frame " << frame << " at " << p.x << ", " << p.y << ", "
                                       << p.z;
  }
  const glm::vec3 end = path.back();
  const glm::vec2 in_room{(end.x - 471.0f) / 12.0f, (end.z + 11.0f) / 10.0f};
  EXPECT_LT(glm::length(in_room), 1.0f) << "ends in the queen chamber, not at " << end.x << ", " << end.z;
  EXPECT_NEAR(end.y, nest_floor, 0.2f);
}

}  // namespace
}  // namespace fm
