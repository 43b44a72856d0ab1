#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "colony/ant_brain.h"
#include "platform/core/scene.h"
#include "platform/terrain/terrain.h"
#include "support/game_scene.h"

namespace fm {
namespace {

struct BackTo {
  const char* what;
  float gap;  // metres between the ant and the apple's side
};

class FollowCamera : public ::testing::TestWithParam<BackTo> {};

// The ant with its back to the apple by the nest: the camera behind it
// comes up against the apple and stays out of it, where the player would
// otherwise see nothing but red.
TEST_P(FollowCamera, StaysOutOfTheAppleBehindTheAnt) {
  testing::GameScene game(testing::MenuChoice{.size = 0});
  Scene& scene = game.scene();
  game.engine().run_frames(2);
  for (Ant_Brain* ant : scene.find_components<Ant_Brain>()) ant->object().set_active(false);
  const glm::vec3 apple = scene.find("Apple by the nest", true)->position();
  constexpr float apple_radius = 3.0f;  // its collider's, as its model
  Object& player = *scene.find("player", true);
  glm::vec3 start = apple + glm::vec3(apple_radius + GetParam().gap, 0.0f, 0.0f);
  start.y = scene.find_component<Terrain>()->height_at(start) + 0.3f;
  player.set_position(start);
  player.set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing away, along +x
  game.engine().run_frames(5);

  const glm::vec3 camera = scene.find("Cameras/Player camera", true)->position();
  // The apple as drawn: an ellipsoid over its place on the ground.
  const glm::vec3 from_centre = (camera - (apple + glm::vec3(0, 2.7f, 0))) / glm::vec3(3.0f, 2.64f, 3.0f);
  EXPECT_GT(glm::length(from_centre), 1.0f)
      << "inside the apple at " << camera.x << ", " << camera.y << ", " << camera.z;
  EXPECT_GT(camera.x, player.position().x - 3.3f) << "no farther back than its offset";
}

INSTANTIATE_TEST_SUITE_P(Gaps, FollowCamera,
                         ::testing::Values(BackTo{"pressed against it", 0.4f}, BackTo{"a step away", 1.5f},
                                           BackTo{"two steps away", 2.8f}));

}  // namespace
}  // namespace fm
