#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/graphics/environment.h"
#include "platform/graphics/sky_material.h"
#include "platform/terrain/terrain.h"
#include "support/view_world.h"

namespace fm {
namespace {

bool is_grass(glm::vec3 c) { return c.y > c.x + 0.05f && c.y > c.z + 0.05f; }
bool is_earth(glm::vec3 c) { return glm::distance(c, glm::vec3(0.16f, 0.11f, 0.07f)) < 0.03f; }

// A meadow seen from high above through thick fog, with the short view
// distance of the lowest settings.
struct HighAbove : testing::ViewWorld {
  Camera* camera = nullptr;
  HighAbove() {
    Object& ground = scene().create("Terrain");
    ground.set_position({-300, 0, -300});
    Terrain& terrain = ground.add_component<Terrain>();
    terrain.terrain_size = {600, 10, 600};
    terrain.tree_count = 0;
    terrain.set_heights(std::vector<float>(9, 0.0f), 3);
    Object& sky_object = scene().create("Sky");
    SkyMaterial& sky = sky_object.add_component<SkyMaterial>();
    sky.fog_density = 0.03f;
    scene().system<Environment>().sky = &sky;
    Object& eye = scene().create("Camera");
    eye.set_position({0, 150, -60});
    eye.look_at({0, 0, 40});
    camera = &eye.add_component<Camera>();
    camera->far_clip = 50.0f;
  }
  glm::vec2 middle() const { return glm::vec2(size) * 0.5f; }
};

TEST(CameraReach, FromHighAboveTheGroundShowsOnlyWhenTheViewReachesIt) {
  HighAbove world;
  world.draw_frames(1);
  EXPECT_EQ(world.count_near(world.middle(), 8, is_grass), 0) << "50 m of view end in the air";
  world.camera->extra_reach = 450.0f;
  world.draw_frames(1);
  EXPECT_GT(world.count_near(world.middle(), 8, is_grass), 250) << "the fog thins as the view reaches further";
}

TEST(CameraReach, ACameraWithoutSkyLooksIntoItsBackground) {
  HighAbove world;
  world.camera->object().look_at({0, 300, 200});  // up, away from the ground
  world.camera->draw_sky = false;
  world.draw_frames(1);
  EXPECT_EQ(world.count_near(world.middle(), 8, is_earth), 17 * 17);
}

}  // namespace
}  // namespace fm
