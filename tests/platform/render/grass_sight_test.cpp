#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/layers.h"
#include "platform/graphics/model_renderer.h"
#include "platform/terrain/terrain.h"
#include "support/view_world.h"

namespace fm {
namespace {

bool is_ant_brown(glm::vec3 c) { return c.x > c.y * 1.4f && c.x > c.z * 1.8f && c.x < 0.75f; }

// An ant in grass seen from low down, as the follow camera sees the
// player's ant in a fight, from eight sides.
struct AntInGrass : testing::ViewWorld {
  Camera* camera = nullptr;
  Object* ant = nullptr;

  AntInGrass() {
    Object& ground = scene().create("Terrain");
    ground.set_position({-30, 0, -30});
    Terrain& terrain = ground.add_component<Terrain>();
    terrain.terrain_size = {60, 10, 60};
    terrain.tree_count = 0;
    terrain.set_heights(std::vector<float>(9, 0.0f), 3);
    ant = &scene().create("Ant");
    ant->set_layer(layers::ants);
    ant->add_component<ModelRenderer>().model = "ant_worker";
    ant->add_component<Animator>();
    camera = &scene().create("Camera").add_component<Camera>();
  }
  // The ant's pixels seen from `side` (of eight), with or without the
  // camera knowing it is there to show the ant.
  int ant_pixels_from(int side, bool showing_the_ant) {
    const float a = static_cast<float>(side) * 0.785398f;
    camera->object().set_position({3.5f * std::sin(a), 0.9f, 3.5f * std::cos(a)});
    camera->object().look_at({0, 0.2f, 0});
    camera->subject.reset();
    if (showing_the_ant) camera->subject = glm::vec3(0, 0.5f, 0);
    draw_frames(2);
    return count_near(glm::vec2(camera->world_to_screen({0, 0.2f, 0})), 40, is_ant_brown);
  }
};

// Grass between the camera and the ant it shows thins out: from every side
// the ant is seen at least as well, and in all more of it.
TEST(GrassInTheWay, ThinsBetweenTheCameraAndWhatItShows) {
  AntInGrass world;
  int hidden = 0, shown = 0;
  for (int side = 0; side < 8; ++side) {
    const int without = world.ant_pixels_from(side, false);
    const int with = world.ant_pixels_from(side, true);
    EXPECT_GE(with, without) << "side " << side;
    hidden += without;
    shown += with;
  }
  EXPECT_GT(shown, hidden + 200) << "blades in the line of sight hid parts of the ant";
}

}  // namespace
}  // namespace fm
