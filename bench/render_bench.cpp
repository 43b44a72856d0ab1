// Drawing cost of a colony in view: draw calls and milliseconds per ant at
// 100, 1,000 and 10,000 ants, and how the cost per ant changes with size.
// Runs on whatever OpenGL the machine has (llvmpipe under Xvfb in CI, or
// SDL's offscreen driver without a display).
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/graphics/ground_marks.h"
#include "platform/graphics/model_renderer.h"
#include "platform/graphics/quality_levels.h"
#include "platform/render/renderer.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"

namespace {

// Each colony size is laid out as a square grid in an engine of its own, seen by a camera that
// moves back as the grid grows, and drawn repeatedly by the one renderer that main shares among
// all measurements. Timings end with glFinish, so they cover the finished drawing and not just the
// handing over of commands. The quality levels are then timed on a single game scene. Everything
// needs the OpenGL context of the window, which main creates first.
struct Result {
  int ants;
  int draw_calls;
  int objects;
  double ms_per_frame;
};

Result measure(int ants, fm::Renderer& renderer, const std::filesystem::path& data) {
  fm::EngineSettings settings;
  settings.data_dir = data;
  settings.log_to_file = false;
  fm::Engine engine(settings);
  fm::Scene& scene = engine.scene();
  scene.system<fm::Screen>().set_size({1280, 720});
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(ants))));
  const float spacing = 1.2f;
  const float extent = static_cast<float>(side) * spacing;
  for (int i = 0; i < ants; ++i) {
    fm::Object& ant = scene.create("Ant");
    ant.set_position({(static_cast<float>(i % side) - side / 2.0f) * spacing, 0,
                      (static_cast<float>(i / side) - side / 2.0f) * spacing});
    ant.set_euler_angles({0, static_cast<float>(i * 37 % 360), 0});
    ant.add_component<fm::ModelRenderer>().model = i % 10 == 0 ? "ant_soldier" : "ant_worker";
    ant.add_component<fm::Animator>().set_bool("walk", true);
  }
  fm::Object& eye = scene.create("Camera");
  eye.set_position({0, extent * 0.95f + 2.0f, -extent * 0.25f});
  eye.look_at({0, 0, 0});
  eye.add_component<fm::Camera>().far_clip = extent * 4.0f + 50.0f;
  engine.run_frames(2);

  const int frames = ants >= 10000 ? 5 : ants >= 1000 ? 15 : 40;
  fm::RenderStats stats;
  renderer.render(scene, {1280, 720});  // warm up buffers
  glFinish();
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    engine.frame();
    stats = renderer.render(scene, {1280, 720});
    glFinish();
  }
  const double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The engine's frame (animators ticking) is part of the loop; it is small.
  return {ants, stats.draw_calls, stats.objects_drawn, total / frames};
}

// The game's own first view after `warm_up` frames, drawn at every quality
// level in turn in one run, so that the levels compare as ratios.
void measure_quality_levels(fm::Renderer& renderer, const std::filesystem::path& data) {
  fm::EngineSettings settings;
  settings.data_dir = data;
  settings.log_to_file = false;
  fm::Engine engine(settings);
  engine.scene().system<fm::Screen>().set_size({1280, 720});
  engine.load_scene_now(2);
  engine.run_frames(150);
  constexpr int frames = 12;
  double ms[fm::QualityLevels::count] = {};
  for (int level = 0; level < fm::QualityLevels::count; ++level) {
    engine.set_quality_level(level);
    renderer.render(engine.scene(), {1280, 720});  // the level's buffers are made outside the timing
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
      renderer.render(engine.scene(), {1280, 720});
      glFinish();
    }
    ms[level] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  }
  std::printf("\nquality levels, the game's first view at 1280x720 after 150 frames\n");
  std::printf("%6s %-9s %7s %5s %7s %10s %12s\n", "level", "name", "shadows", "msaa", "grass", "ms/frame",
              "vs level 1");
  for (int level = 0; level < fm::QualityLevels::count; ++level) {
    const fm::QualityLevel& q = fm::QualityLevels::at(level);
    std::printf("%6d %-9.*s %7d %5d %7.1f %10.2f %11.2fx\n", level, static_cast<int>(q.name.size()), q.name.data(),
                q.shadow_map_size, q.multisamples, q.grass_density, ms[level], ms[level] / ms[1]);
  }
}

// The trail map's cost: the same view drawn with and without 10,000 marks
// on the ground, so that its draw calls and time read as a difference.
void measure_trail_map(fm::Renderer& renderer, const std::filesystem::path& data) {
  fm::EngineSettings settings;
  settings.data_dir = data;
  settings.log_to_file = false;
  fm::Engine engine(settings);
  fm::Scene& scene = engine.scene();
  scene.system<fm::Screen>().set_size({1280, 720});
  fm::Object& eye = scene.create("Camera");
  eye.set_position({0, 60, -20});
  eye.look_at({0, 0, 0});
  eye.add_component<fm::Camera>().far_clip = 300.0f;
  fm::GroundMarks& marks = scene.create("Trail map").add_component<fm::GroundMarks>();
  const auto draw = [&] {
    renderer.render(scene, {1280, 720});
    glFinish();
    constexpr int frames = 20;
    fm::RenderStats stats;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
      stats = renderer.render(scene, {1280, 720});
      glFinish();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return std::pair<int, double>{stats.draw_calls, ms / frames};
  };
  const auto [calls_without, ms_without] = draw();
  for (int i = 0; i < 10000; ++i) {
    fm::GroundMark mark;
    mark.position = {static_cast<float>(i % 100) * 0.8f - 40.0f, 0, static_cast<float>(i / 100) * 0.8f - 40.0f};
    mark.direction = i % 2 ? glm::vec3(1, 0, 0) : glm::vec3(0.0f);
    mark.color = {0.2f, 1.0f, 0.35f, 0.75f};
    marks.marks.push_back(mark);
  }
  const auto [calls_with, ms_with] = draw();
  std::printf("\ntrail map: 10,000 marks add %d draw call(s) (goal <= 2) and %.2f ms/frame (%.2fx the empty view)\n",
              calls_with - calls_without, ms_with - ms_without, ms_with / ms_without);
}

}  // namespace

int main() {
  try {
    fm::WindowSettings window;
    window.visible = false;
    window.vsync = false;
    window.needs_display = false;
    fm::Window gl(window);
    std::printf("%s\n", gl.describe_context().c_str());
    fm::Renderer renderer;
    const auto data = std::filesystem::temp_directory_path() / "formicarium-render-bench";
    Result results[3];
    const int sizes[3] = {100, 1000, 10000};
    for (int i = 0; i < 3; ++i) results[i] = measure(sizes[i], renderer, data);
    std::printf("%8s %8s %11s %10s %14s\n", "ants", "objects", "draw calls", "ms/frame", "us/ant");
    for (const Result& r : results) {
      std::printf("%8d %8d %11d %10.2f %14.2f\n", r.ants, r.objects, r.draw_calls, r.ms_per_frame,
                  1000.0 * r.ms_per_frame / r.ants);
    }
    const auto per_ant = [](const Result& r) { return r.ms_per_frame / r.ants; };
    std::printf("cost per ant, 1,000 vs 100: %.2fx; 10,000 vs 100: %.2fx; draw calls 10,000 vs 100: %d vs %d\n",
                per_ant(results[1]) / per_ant(results[0]), per_ant(results[2]) / per_ant(results[0]),
                results[2].draw_calls, results[0].draw_calls);
    std::printf("goal (g): <= 20 draw calls for 10,000 visible ants: %d\n", results[2].draw_calls);
    std::printf("goal: 10,000 visible ants cost <= 3 x what 1,000 cost (far ants drawn cheaply): %.2fx\n",
                results[2].ms_per_frame / results[1].ms_per_frame);
    measure_quality_levels(renderer, data);
    measure_trail_map(renderer, data);
    std::filesystem::remove_all(data);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
