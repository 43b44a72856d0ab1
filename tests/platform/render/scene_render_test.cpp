#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/layers.h"
#include "platform/graphics/model_renderer.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/view_world.h"

namespace fm {
namespace {

bool is_ant_brown(glm::vec3 c) { return c.x > c.y * 1.4f && c.x > c.z * 1.8f && c.x < 0.75f; }
bool is_grass(glm::vec3 c) { return c.y > c.x && c.y > c.z; }
bool is_sky(glm::vec3 c) { return c.z > c.x && c.z > 0.5f; }
bool is_button_green(glm::vec3 c) { return c.y > 0.9f && c.x < 0.1f && c.z < 0.1f; }

// A camera above and behind the origin, flat terrain, two worker ants left
// and right of the middle, and a green button in the bottom-right corner.
struct Clearing : testing::ViewWorld {
  Camera* camera = nullptr;
  Object* left = nullptr;
  Object* right = nullptr;
  Button* button = nullptr;

  Clearing() {
    Object& eye = scene().create("Camera");
    eye.set_position({0, 1.5f, -3});
    eye.look_at({0, 0.2f, 0});
    camera = &eye.add_component<Camera>();
    Object& ground = scene().create("Terrain");
    ground.set_position({-30, 0, -30});
    Terrain& terrain = ground.add_component<Terrain>();
    terrain.terrain_size = {60, 10, 60};
    terrain.tree_count = 0;
    terrain.set_heights(std::vector<float>(9, 0.0f), 3);
    Object& canvas = scene().create("Canvas");
    canvas.add_component<Canvas>();
    Object& b = scene().create("Button", &canvas);
    b.set_local_position({-150, 100, 0});
    Image& face = b.add_component<Image>();
    face.anchor = {1, 0};
    face.size = {160, 100};
    face.color = {0, 1, 0, 1};
    button = &b.add_component<Button>();
    button->anchor = face.anchor;
    button->size = face.size;
    left = &ant("Left", {-0.8f, 0, 0});
    right = &ant("Right", {0.8f, 0, 0});
  }
  Object& ant(const char* name, glm::vec3 at) {
    Object& a = scene().create(name);
    a.set_position(at);
    a.set_layer(layers::ants);
    a.add_component<ModelRenderer>().model = "ant_worker";
    a.add_component<Animator>().set_bool("walk", true);
    return a;
  }
  glm::vec2 on_screen(const Object& o) const {
    return glm::vec2(camera->world_to_screen(o.position() + glm::vec3(0, 0.2f, 0)));
  }
};

TEST(SceneRender, AntsGroundAndSkyAreWhereTheCameraPutsThem) {
  Clearing world;
  world.draw_frames(3);
  const glm::vec2 left = world.on_screen(*world.left);
  const glm::vec2 right = world.on_screen(*world.right);
  ASSERT_LT(left.x, world.size.x / 2.0f);
  ASSERT_GT(right.x, world.size.x / 2.0f);
  EXPECT_GT(world.count_near(left, 12, is_ant_brown), 20);
  EXPECT_GT(world.count_near(right, 12, is_ant_brown), 20);
  // Between and below the ants there is only grass; the top is sky.
  const glm::vec2 middle{world.size.x / 2.0f, (left.y + right.y) / 2.0f};
  EXPECT_EQ(world.count_near(middle, 6, is_ant_brown), 0);
  EXPECT_TRUE(is_grass(world.color_at({world.size.x / 2.0f, 20})));
  EXPECT_TRUE(is_sky(world.color_at({world.size.x / 2.0f, world.size.y - 5.0f})));
  EXPECT_EQ(world.view().last_frame().render.objects_drawn, 3);
  // The button is where its canvas lays it out, and only there.
  const ScreenRect rect = world.button->screen_rect();
  EXPECT_GT(rect.min.x, world.size.x / 2.0f);
  EXPECT_GT(world.count_near(rect.centre(), 10, is_button_green), 400);
  EXPECT_EQ(world.count_near({rect.min.x - 12, rect.centre().y}, 6, is_button_green), 0);
}

TEST(SceneRender, CullingMaskHidesTheLayersItLeavesOut) {
  Clearing world;
  world.camera->set_layer_shown(layers::ants, false);
  world.draw_frames(2);
  EXPECT_EQ(world.count_near(world.on_screen(*world.left), 12, is_ant_brown), 0);
  EXPECT_EQ(world.count_near(world.on_screen(*world.right), 12, is_ant_brown), 0);
  EXPECT_EQ(world.view().last_frame().render.objects_drawn, 1);
}

TEST(SceneRender, WhatIsBehindTheCameraOrBeyondItsFarDistanceIsNotDrawn) {
  Clearing world;
  world.right->set_position({0, 0, -10});
  world.left->set_position({0, 0, 60});
  world.camera->far_clip = 30;
  world.draw_frames(1);
  EXPECT_EQ(world.view().last_frame().render.objects_drawn, 1);
}

TEST(SceneRender, ManyAntsCostAHandfulOfDrawCalls) {
  Clearing world;
  for (int i = 0; i < 200; ++i)
    world.ant("Ant", {static_cast<float>(i % 20) * 0.3f - 3.0f, 0, static_cast<float>(i / 20) * 0.5f});
  world.draw_frames(1);
  const RenderStats& stats = world.view().last_frame().render;
  EXPECT_EQ(stats.objects_drawn, 203);
  // Each shape once into the sun's shadow picture and once lit.
  EXPECT_LE(stats.draw_calls, 20);
}

TEST(SceneRender, ScreenshotWritesTheLastPicture) {
  Clearing world;
  world.draw_frames(1);
  const auto file = world.data_path() / "shot.png";
  std::string error;
  ASSERT_TRUE(world.view().save_screenshot(file, error)) << error;
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  EXPECT_FALSE(world.view().save_screenshot(world.data_path() / "no-such-folder" / "shot.png", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace fm

namespace fm {
namespace {

TEST(InterfaceRender, TextsShownLaterGetTheirGlyphs) {
  testing::ViewWorld world;
  Object& canvas = world.scene().create("Canvas");
  canvas.add_component<Canvas>();
  Text& text = world.scene().create("Label", &canvas).add_component<Text>();
  text.text = "Food";
  world.draw_frames(1);
  const UiRenderer& ui = world.view().interface_renderer();
  EXPECT_TRUE(ui.has_glyph(U'F'));
  EXPECT_FALSE(ui.has_glyph(U'蚂'));
  text.text = "蚂蚁 12";
  world.draw_frames(1);
  EXPECT_TRUE(ui.has_glyph(U'蚂'));
  EXPECT_TRUE(ui.has_glyph(U'蚁'));
}

}  // namespace
}  // namespace fm
