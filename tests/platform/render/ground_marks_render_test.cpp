#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/core/layers.h"
#include "platform/graphics/ground_marks.h"
#include "platform/terrain/terrain.h"
#include "support/view_world.h"

namespace fm {
namespace {

bool is_mark_blue(glm::vec3 c) { return c.z > 0.6f && c.z > c.y + 0.15f && c.z > c.x + 0.3f; }

// A camera looking down a sloping meadow, and a set of marks on it.
struct Slope : testing::ViewWorld {
  Camera* camera = nullptr;
  GroundMarks* marks = nullptr;
  Terrain* terrain = nullptr;

  Slope() {
    Object& eye = scene().create("Camera");
    eye.set_position({0, 9, -9});
    eye.look_at({0, 1.5f, 0});
    camera = &eye.add_component<Camera>();
    Object& ground = scene().create("Terrain");
    ground.set_position({-20, 0, -20});
    terrain = &ground.add_component<Terrain>();
    terrain->terrain_size = {40, 10, 40};
    terrain->tree_count = 0;
    // Rising along +z: 0 m at the near edge, 6 m at the far one.
    terrain->set_heights({0, 0, 0, 3, 3, 3, 6, 6, 6}, 3);
    Object& overlay = scene().create("Marks");
    marks = &overlay.add_component<GroundMarks>();
  }
  void add(glm::vec3 at, glm::vec4 color = {0.2f, 0.4f, 1.0f, 1.0f}) {
    GroundMark mark;
    mark.position = {at.x, terrain->height_at(at), at.z};
    const glm::vec3 o = terrain->origin(), s = terrain->size();
    mark.normal = terrain->interpolated_normal((at.x - o.x) / s.x, (at.z - o.z) / s.z);
    mark.color = color;
    marks->marks.push_back(mark);
  }
  glm::vec2 on_screen(glm::vec3 at) const {
    return glm::vec2(camera->world_to_screen({at.x, terrain->height_at(at), at.z}));
  }
};

// A mark on a slope shows where it lies, and not buried in the rising ground.
TEST(GroundMarksRender, AMarkOnASlopeShowsWhereItLies) {
  Slope world;
  world.marks->size = 2.0f;
  world.add({0, 0, 2});
  world.draw_frames(2);
  EXPECT_GT(world.count_near(world.on_screen({0, 0, 2}), 6, is_mark_blue), 60);
  EXPECT_EQ(world.count_near(world.on_screen({6, 0, 2}), 6, is_mark_blue), 0);
}

// However many marks there are, they cost one draw call; a camera that
// does not show their layer draws none.
TEST(GroundMarksRender, TenThousandMarksAreOneDrawCall) {
  Slope world;
  world.draw_frames(1);
  const int without = world.view().last_frame().render.draw_calls;
  for (int i = 0; i < 10000; ++i) world.add({float(i % 100) * 0.3f - 15.0f, 0, float(i / 100) * 0.3f - 15.0f});
  world.draw_frames(1);
  EXPECT_EQ(world.view().last_frame().render.draw_calls, without + 1);
  world.marks->object().set_layer(layers::pheromone);
  world.camera->set_layer_shown(layers::pheromone, false);
  world.draw_frames(1);
  EXPECT_EQ(world.view().last_frame().render.draw_calls, without);
  EXPECT_EQ(world.count_near(world.on_screen({0, 0, 0}), 6, is_mark_blue), 0);
}

}  // namespace
}  // namespace fm
