#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/game_view.h"
#include "support/view_world.h"

namespace fm {
namespace {

struct Picture {
  std::vector<uint8_t> pixels;
  bool gles = false;
};

// The game scene after a few fixed frames, drawn with one kind of context.
Picture draw_game_scene(bool gles) {
  testing::keep_display_open();
  testing::TempFolder data;
  Engine engine(testing::game_content_settings(data.path()));
  WindowSettings window;
  window.size = {480, 270};
  window.visible = false;
  window.vsync = false;
  window.resizable = false;
  window.needs_display = false;
  window.gles = gles;
  GameView view(engine, window);
  engine.load_scene_now(2);
  for (int i = 0; i < 3; ++i) view.frame();
  return {view.renderer().read_pixels(), view.window().is_gles()};
}

TEST(GlesRender, TheGameSceneLooksTheSameWithOpenGlEs3) {
  const Picture desktop = draw_game_scene(false);
  const Picture es = draw_game_scene(true);
  EXPECT_FALSE(desktop.gles);
  ASSERT_TRUE(es.gles);
  ASSERT_EQ(desktop.pixels.size(), es.pixels.size());
  ASSERT_FALSE(desktop.pixels.empty());
  // Rounding may differ between the two shader dialects; the picture may not.
  long total = 0;
  size_t differing = 0;
  for (size_t i = 0; i < desktop.pixels.size(); ++i) {
    const int d = std::abs(int(desktop.pixels[i]) - int(es.pixels[i]));
    total += d;
    differing += d > 8 ? 1 : 0;
  }
  const double mean = static_cast<double>(total) / static_cast<double>(desktop.pixels.size());
  RecordProperty("mean_difference", std::to_string(mean));
  RecordProperty("differing_channels", std::to_string(differing));
  EXPECT_LT(mean, 1.0);
  EXPECT_LT(static_cast<double>(differing), 0.01 * static_cast<double>(desktop.pixels.size()));
  // Not a blank picture drawn twice.
  size_t bright = 0;
  for (size_t i = 0; i < es.pixels.size(); i += 4) bright += es.pixels[i + 1] > 40 ? 1 : 0;
  EXPECT_GT(bright, es.pixels.size() / 8);
}

// A driver that offers desktop OpenGL below 3.3 (Mesa told so) still gets
// the game drawn, through ES 3.0, and the log says why.
TEST(GlesRender, WithoutDesktopOpenGl33TheWindowFallsBackToEs3) {
  testing::TempFolder data;
  const std::string shot = (data.path() / "shot.png").string();
  // The driver keeps what it allocated for the context it refused; that is not ours to check.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 MESA_GL_VERSION_OVERRIDE=3.1 '" +
                              std::string(FM_BINARY_PATH) + "' --screenshot '" + shot + "' --frames 2 --data-dir '" +
                              data.path().string() + "' --content-dir '" + FM_BUILD_CONTENT_DIR + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_GT(std::filesystem::file_size(shot), 10000u);
  std::ifstream log(data.path() / "formicarium.log");
  std::ostringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("drawing with OpenGL ES 3.0"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace fm
