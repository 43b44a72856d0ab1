#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/camera.h"
#include "platform/graphics/quality_levels.h"
#include "platform/terrain/terrain.h"
#include "support/view_world.h"

namespace fm {
namespace {

// An ant's eye view over a gently rolling meadow: near grass, far grass,
// shadows and edges are all in the picture.
struct Meadow : testing::ViewWorld {
  Meadow() {
    Object& ground = scene().create("Terrain");
    ground.set_position({-40, 0, -40});
    Terrain& terrain = ground.add_component<Terrain>();
    terrain.terrain_size = {80, 10, 80};
    terrain.tree_count = 0;
    terrain.set_heights({0, 1, 0, 1, 2, 1, 0, 1, 0}, 3);
    Object& eye = scene().create("Camera");
    eye.set_position({0, 2.2f, -12});
    eye.look_at({0, 1.0f, 10});
    eye.add_component<Camera>();
  }
  std::vector<glm::vec3> picture() {
    draw_frames(2);
    std::vector<glm::vec3> colors;
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) colors.push_back(color_at({float(x), float(y)}));
    return colors;
  }
};

double share_differing(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (glm::distance(a[i], b[i]) > 0.04f) ++differing;
  return double(differing) / double(a.size());
}

// Each level draws a picture of its own: a player who changes the level
// sees a change, whichever two levels it is between.
TEST(QualityLevelsRender, EveryLevelDrawsADifferentPicture) {
  Meadow world;
  std::vector<std::vector<glm::vec3>> pictures;
  for (int level = 0; level < QualityLevels::count; ++level) {
    world.engine().set_quality_level(level);
    pictures.push_back(world.picture());
  }
  for (int a = 0; a < QualityLevels::count; ++a)
    for (int b = a + 1; b < QualityLevels::count; ++b)
      EXPECT_GT(share_differing(pictures[size_t(a)], pictures[size_t(b)]), 0.03)
          << "levels " << a << " and " << b << " look alike";
}

}  // namespace
}  // namespace fm
