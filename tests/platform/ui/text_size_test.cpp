#include "platform/text/text_size.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "support/view_world.h"

namespace fm {
namespace {

bool is_white(glm::vec3 c) { return c.x > 0.9f && c.y > 0.9f && c.z > 0.9f; }

// White text pixels within a box around a point.
int white_pixels(const testing::ViewWorld& world, glm::vec2 centre, int radius) {
  return world.count_near(centre, radius, is_white);
}

// Two labels on a dark screen: one with room around its text, one whose
// rectangle its text already fills.
struct Labels : testing::ViewWorld {
  Text* roomy = nullptr;
  Text* tight = nullptr;
  Labels() {
    Object& canvas = scene().create("Canvas");
    canvas.add_component<Canvas>();
    roomy = &label(canvas, "Roomy", {-300, 150}, {500, 200});
    tight = &label(canvas, "Tight", {300, -150}, {150, 40});
  }
  Text& label(Object& canvas, const char* name, glm::vec2 at, glm::vec2 extent) {
    Object& o = scene().create(name, &canvas);
    o.set_local_position({at.x, at.y, 0});
    Text& t = o.add_component<Text>();
    t.text = "WWWW";
    t.size = extent;
    t.font_size = 40;
    return t;
  }
  int drawn_at(float scale, const Text& t, int radius) {
    TextSize::write(engine().preferences(), scale);
    draw_frames(2);
    return white_pixels(*this, t.screen_rect().centre(), radius);
  }
};

TEST(TextSize, TextGrowsWhereItsRectangleHasRoomAndNeverLeavesIt) {
  Labels world;
  const int roomy_normal = world.drawn_at(1.0f, *world.roomy, 100);
  const int roomy_large = world.drawn_at(1.5f, *world.roomy, 100);
  EXPECT_GT(roomy_normal, 50);
  EXPECT_GT(roomy_large, roomy_normal * 3 / 2) << "half as large again, about twice the ink";
  // The tight label keeps to its own rectangle at any size.
  const ScreenRect r = world.tight->screen_rect();
  const int tight_normal = world.drawn_at(1.0f, *world.tight, 60);
  const int tight_large = world.drawn_at(1.5f, *world.tight, 60);
  EXPECT_NEAR(tight_large, tight_normal, tight_normal / 5);
  int outside = 0;
  for (float x = r.min.x - 30; x <= r.max.x + 30; x += 1.0f) {
    for (float y = r.min.y - 30; y <= r.max.y + 30; y += 1.0f) {
      const bool inside = x >= r.min.x - 3 && x <= r.max.x + 3 && y >= r.min.y - 3 && y <= r.max.y + 3;
      if (!inside && is_white(world.color_at({x, y}))) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace fm
