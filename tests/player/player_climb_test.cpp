#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.h"
#include "platform/physics/mesh_collider.h"
#include "player_world.h"

namespace fm {
namespace {

using testing::PlayerWorld;

struct Wall {
  float degrees;
  bool climbed;
};
void PrintTo(const Wall& c, std::ostream* out) { *out << c.degrees << " degrees"; }
class NestWalls : public ::testing::TestWithParam<Wall> {};

// A nest wall rising ahead of the player's ant, tagged as the nest's
// surfaces are: the mover walks up it up to its slope limit (60 degrees in
// the player's template) and the body tilts onto it.
TEST_P(NestWalls, AreClimbedUpToTheMoversSlopeLimit) {
  PlayerWorld w;
  const glm::vec3 foot = w.player->position() + glm::vec3(0.0f, 0.0f, 1.0f);
  const float rise = std::tan(glm::radians(GetParam().degrees));
  Object& wall = w.scene().create("Wall");
  wall.tag = "environment";
  // Deep enough that the ant is still on it when it is looked at, however
  // fast it goes up.
  constexpr float depth = 12.0f;
  wall.add_component<MeshCollider>().set_mesh(
      {foot + glm::vec3(-3, -0.2f, 0), foot + glm::vec3(3, -0.2f, 0), foot + glm::vec3(3, depth * rise - 0.2f, depth),
       foot + glm::vec3(-3, depth * rise - 0.2f, depth)},
      {0, 3, 2, 0, 2, 1});
  w.frames(1);
  Input& input = w.scene().system<Input>();
  input.set_key(Key::w, true);
  w.seconds(1.5f);
  const float climbed = w.player->position().y - foot.y;
  EXPECT_EQ(climbed > 1.0f, GetParam().climbed) << "rose " << climbed;
  if (GetParam().climbed) {
    const float tilt = glm::degrees(std::acos(glm::dot(w.player->up(), glm::vec3(0, 1, 0))));
    EXPECT_NEAR(tilt, GetParam().degrees, 8.0f) << "the body lies on the wall";
  }
}

INSTANTIATE_TEST_SUITE_P(Slopes, NestWalls,
                         ::testing::Values(Wall{28.0f, true}, Wall{50.0f, true}, Wall{70.0f, false}));

}  // namespace
}  // namespace fm
