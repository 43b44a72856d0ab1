#include "presentation/performance_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/slider.h"
#include "presentation/camera_manager.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The settings screen of the game: a terrain, a camera rig with two
// cameras, and the four sliders with ranges wide enough for every preset.
// A second one on the same data folder is the game started again.
struct SettingsScreen {
  // Held by pointer because its settings are filled in the constructor body before it can be made.
  // The raw pointers below lead into its scene.
  std::unique_ptr<Engine> engine;
  Performance_manager* manager = nullptr;
  Terrain* terrain = nullptr;
  Camera* cameras[2] = {nullptr, nullptr};
  Slider *density = nullptr, *renderdist = nullptr, *viewdist = nullptr, *res = nullptr;

  explicit SettingsScreen(const std::filesystem::path& data) {
    EngineSettings s;
    s.content_dir = testing::fixture_content();
    s.data_dir = data;
    s.log_to_file = false;
    engine = std::make_unique<Engine>(s);
    Scene& scene = engine->scene();
    terrain = &scene.create("Terrain").add_component<Terrain>();
    Object& rig = scene.create("Camera rig");
    cameras[0] = &scene.create("Main", &rig).add_component<Camera>();
    cameras[1] = &scene.create("Second", &rig).add_component<Camera>();
    Camera_Manager& cameras_of_rig = rig.add_component<Camera_Manager>();
    cameras_of_rig.camera1 = &cameras[0]->object();
    cameras_of_rig.camera2 = &cameras[1]->object();
    // Sets only the upper end of the range. The ultra preset asks for 200, 100, 100 and 5, so the
    // quality slider is the one it pushes right to its end.
    const auto slider = [&](const char* name, float high) {
      Slider& made = scene.create(name).add_component<Slider>();
      made.max_value = high;
      return &made;
    };
    density = slider("Density", 200);
    renderdist = slider("Base map", 200);
    viewdist = slider("View", 400);
    res = slider("Quality", 5);
    Object& screen = scene.create("Settings");
    manager = &screen.add_component<Performance_manager>();
    manager->terrain = terrain;
    manager->Camera_Manager = &cameras_of_rig;
    manager->Silder_destnity = density;
    manager->Silder_renderdist = renderdist;
    manager->Silder_viewdist = viewdist;
    manager->Silder_res = res;
    // The manager loads the stored values and applies the preset in this first frame, so all its
    // pointers must be set before it.
    engine->run_frames(1);
  }
};

TEST(GraphicsSettings, FirstStartShowsTheDefaultsAndAppliesTheLowPreset) {
  testing::TempFolder data;
  SettingsScreen screen(data.path());
  // These are the numbers of the low preset: 50 reaches the view slider and both cameras, 33 the
  // density slider and the terrain's tree distance.
  EXPECT_EQ(screen.viewdist->value, 50.0f);
  EXPECT_EQ(screen.renderdist->value, 0.0f);
  EXPECT_EQ(screen.density->value, 33.0f);
  EXPECT_EQ(screen.res->value, 0.0f);
  EXPECT_EQ(screen.cameras[0]->far_clip, 50.0f);
  EXPECT_EQ(screen.cameras[1]->far_clip, 50.0f);
  EXPECT_EQ(screen.terrain->tree_distance, 33.0f);
  EXPECT_EQ(screen.engine->quality_level(), 0);
}

TEST(GraphicsSettings, PresetsMoveTheSlidersAndChangeNothingUntilApplied) {
  testing::TempFolder data;
  SettingsScreen screen(data.path());
  const struct {
    void (Performance_manager::*pick)();
    float view, basemap, billboard, level;
  } rows[] = {{&Performance_manager::quality_ultra, 200, 100, 100, 5},
              {&Performance_manager::quality_high, 120, 90, 50, 0},
              {&Performance_manager::quality_medium, 100, 33, 33, 0},
              {&Performance_manager::quality_low, 50, 0, 33, 0}};
  // One screen serves all rows, so each preset must overwrite the one before. Ultra comes first,
  // which makes the next row prove that the quality slider returns from 5 to 0.
  for (const auto& row : rows) {
    (screen.manager->*row.pick)();
    EXPECT_EQ(screen.viewdist->value, row.view);
    EXPECT_EQ(screen.renderdist->value, row.basemap);
    EXPECT_EQ(screen.density->value, row.billboard);
    EXPECT_EQ(screen.res->value, row.level);
    // 50 is what the low preset applied at the start; it holds through every row because
    // set_settings is never called.
    EXPECT_EQ(screen.cameras[0]->far_clip, 50.0f) << "not applied yet";
    EXPECT_EQ(screen.engine->quality_level(), 0);
  }
}

TEST(GraphicsSettings, ApplyStoresTheSlidersAndARestartShowsThemWithThePresetApplied) {
  testing::TempFolder data;
  {
    // The inner scope ends the first engine before the second opens the same folder.
    SettingsScreen screen(data.path());
    screen.manager->quality_ultra();
    // Moves two sliders away from ultra's 200 and 5, so that stored slider values and the stored
    // preset can be told apart after the restart.
    screen.viewdist->set_value(150.0f);
    screen.res->set_value(2.9f);
    screen.manager->set_settings();
    EXPECT_EQ(screen.cameras[1]->far_clip, 150.0f);
    EXPECT_EQ(screen.engine->quality_level(), 2) << "the quality slider is cut to a whole level";
    EXPECT_EQ(screen.terrain->tree_distance, 33.0f) << "applying keeps the tree distance";
  }
  SettingsScreen again(data.path());
  // Two sources meet here. The sliders show the stored values, 150 and 100, while the cameras,
  // terrain and quality level get ultra's 200, 100 and 5, so slider and engine may disagree until
  // the next apply.
  EXPECT_EQ(again.viewdist->value, 150.0f);
  EXPECT_EQ(again.density->value, 100.0f);
  EXPECT_EQ(again.res->value, 0.0f) << "\"shadow\" is always stored as 0";
  EXPECT_EQ(again.cameras[0]->far_clip, 200.0f) << "the stored preset, not the sliders, is applied at start";
  EXPECT_EQ(again.terrain->tree_distance, 100.0f);
  EXPECT_EQ(again.engine->quality_level(), 5);
}

TEST(GraphicsSettings, StoredValuesOfTheWrongTypeOrOutOfRangeFallBackToThePreset) {
  testing::TempFolder data;
  {
    SettingsScreen screen(data.path());
    Preferences& store = screen.engine->preferences();
    // Mode 2 is the high preset, as the 120 and 50 expected below show.
    store.set_int("quality_mode", 2);
    store.set_string("viewdist", "far");
    // Far above the slider's upper end of 200, so it counts as out of range, and high's 50 is
    // used.
    store.set_float("density", 1e9f);
    // A usable value that differs from high's 90: it must survive although its neighbours are
    // rejected.
    store.set_float("renderdist", 40.0f);
    ASSERT_TRUE(store.commit());
  }
  SettingsScreen again(data.path());
  EXPECT_EQ(again.viewdist->value, 120.0f);
  EXPECT_EQ(again.density->value, 50.0f);
  EXPECT_EQ(again.renderdist->value, 40.0f);
  EXPECT_EQ(again.cameras[0]->far_clip, 120.0f);
}

}  // namespace
}  // namespace fm
