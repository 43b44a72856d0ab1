#include "platform/ui/safe_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/window/screen.h"
#include "support/test_world.h"

namespace fm {
namespace {

// A landscape phone of 2400 x 1080 pixels with a notch on the left, its
// gesture bar at the bottom, rounded corners on the right and a status
// bar at the top.
constexpr glm::ivec2 phone{2400, 1080};
constexpr SafeArea::Insets bands{.left = 130.0f, .top = 40.0f, .right = 90.0f, .bottom = 60.0f};

// The part of a button a player sees: inside what clips it (a scrolled list).
std::optional<ScreenRect> seen_part(const Button& button) {
  ScreenRect rect = button.screen_rect();
  if (const std::optional<ScreenRect> clip = button.clip_rect()) {
    rect.min = glm::max(rect.min, clip->min);
    rect.max = glm::min(rect.max, clip->max);
  }
  if (rect.max.x <= rect.min.x || rect.max.y <= rect.min.y) return std::nullopt;
  return rect;
}

class SafeAreaLayout : public ::testing::TestWithParam<int> {};

// Every button of every screen of the scene, each shown with the panels it
// sits on, lies inside the safe rectangle.
TEST_P(SafeAreaLayout, NoButtonLiesInTheBandsAPhoneKeeps) {
  testing::TempFolder data;
  Engine engine(testing::game_content_settings(data.path(), 0.02f));
  engine.scene().system<Screen>().set_size(phone);
  SafeArea& safe = engine.scene().system<SafeArea>();
  safe.set_insets(bands);
  engine.load_scene_now(GetParam());
  engine.run_frames(50);
  const ScreenRect inside = safe.rect_on(glm::vec2(phone));
  std::string outside;
  for (Button* button : engine.scene().find_components<Button>(true)) {
    std::vector<Object*> opened;
    for (Object* o = &button->object(); o; o = o->parent()) {
      if (!o->is_active_self()) {
        o->set_active(true);
        opened.push_back(o);
      }
    }
    if (!opened.empty()) engine.frame();
    const std::optional<ScreenRect> seen = button->is_shown() ? seen_part(*button) : std::nullopt;
    if (seen && !(inside.contains(seen->min + 0.5f) && inside.contains(seen->max - 0.5f)))
      outside += " '" + button->object().path() + "'";
    for (Object* o : opened) o->set_active(false);
  }
  EXPECT_EQ(outside, "");
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SafeAreaLayout, ::testing::Values(0, 1, 2), [](const auto& row) {
  return std::string(row.param == 0 ? "start" : row.param == 1 ? "menu" : "game");
});

// The pause panel's dimmer, laid out over its whole canvas, is drawn over
// the whole screen, bands and all; the panel's buttons stay inside.
TEST(SafeAreaDrawing, ABackdropReachesTheScreensEdges) {
  testing::TempFolder data;
  Engine engine(testing::game_content_settings(data.path(), 0.02f));
  engine.scene().system<Screen>().set_size(phone);
  engine.scene().system<SafeArea>().set_insets(bands);
  engine.load_scene_now(2);
  Object* panel = engine.scene().find("Pause/Panel", true);
  ASSERT_NE(panel, nullptr);
  panel->set_active(true);
  engine.frame();
  const Widget* dimmer = panel->get_component<Widget>();
  ASSERT_NE(dimmer, nullptr);
  EXPECT_EQ(dimmer->drawn_rect().min, glm::vec2(0.0f));
  EXPECT_EQ(dimmer->drawn_rect().max, glm::vec2(phone));
  EXPECT_EQ(dimmer->screen_rect().min, glm::vec2(bands.left, bands.bottom));
  const Widget* resume = panel->find_child("Resume")->get_component<Button>();
  EXPECT_EQ(resume->drawn_rect().min, resume->screen_rect().min);
}

}  // namespace
}  // namespace fm
