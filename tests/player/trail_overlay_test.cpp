#include "player/trail_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "brood/pheromon.h"
#include "platform/graphics/ground_marks.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/button.h"
#include "support/game_scene.h"
#include "support/scripted_play.h"

namespace fm {
namespace {

struct TrailMap {
  testing::GameScene game;
  TrailOverlay& overlay() { return *game.scene().find_component<TrailOverlay>(); }
  GroundMarks& marks() { return *overlay().object().get_component<GroundMarks>(); }
  void press_button() {
    Object* button = game.scene().find("Player screen/Trail map");
    ASSERT_NE(button, nullptr);
    button->get_component<Button>()->click();
  }
  void run(float seconds) { game.engine().run_frames(static_cast<int>(seconds / 0.02f)); }
  std::vector<Pheromon*> markers() {
    std::vector<Pheromon*> live;
    for (Pheromon* p : game.scene().find_components<Pheromon>())
      if (p->object().is_active_in_hierarchy()) live.push_back(p);
    return live;
  }
};

glm::vec4 expected_color(const TrailOverlay& overlay, const Pheromon& marker) {
  glm::vec4 c = marker.targetObject ? overlay.food_trail_color : overlay.player_marker_color;
  if (marker.object().name.rfind("Pheromon alarm", 0) == 0) c = overlay.alarm_color;
  c.w *= std::clamp(marker.life_time / overlay.full_life_time, overlay.faintest, 1.0f);
  return c;
}

// Every marker the colony and the player lay is on the map, where it lies,
// coloured by what it stands for and as bright as the life it has left;
// markers that run out leave the map with them.
TEST(TrailOverlay, TheMapShowsExactlyTheMarkersOfTheWorld) {
  TrailMap world;
  world.run(240);
  world.press_button();
  world.run(0.1f);
  const auto check = [&] {
    const std::vector<Pheromon*> markers = world.markers();
    const std::vector<GroundMark>& marks = world.marks().marks;
    ASSERT_EQ(marks.size(), markers.size());
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_LT(glm::distance(marks[i].position, markers[i]->object().position()), 1e-4f);
      const glm::vec4 want = expected_color(world.overlay(), *markers[i]);
      EXPECT_LT(glm::distance(marks[i].color, want), 0.02f) << markers[i]->object().name;
      EXPECT_GT(marks[i].normal.y, 0.5f);  // lies on the ground, whatever its slope
    }
  };
  ASSERT_GE(world.markers().size(), 3u) << "the foragers lay trails within four minutes";
  check();
  world.run(70);  // past the life of every marker seen above
  check();
  world.press_button();
  world.run(0.1f);
  EXPECT_TRUE(world.marks().marks.empty());
}

// The player's own markers show in their colour and point where they were laid.
TEST(TrailOverlay, ThePlayersMarkerPointsTheWayTheAntFaced) {
  TrailMap world;
  Object* player = world.game.scene().find("player");
  ASSERT_NE(player, nullptr);
  Pheromon& marker = world.game.scene().create("Marker").add_component<Pheromon>();
  marker.object().set_position(player->position());
  marker.pointer_direction = {1, 0, 0};
  marker.life_time = 30;
  EXPECT_EQ(TrailOverlay::kind_of(marker), MarkerKind::player_marker);
  const GroundMark mark = world.overlay().mark_for(marker);
  EXPECT_EQ(mark.direction, glm::vec3(1, 0, 0));
  EXPECT_NEAR(mark.color.w, world.overlay().player_marker_color.w * 0.5f, 1e-4f);
}

// The player reaches the map with its key on the surface and in the nest
// view alike.
TEST(TrailOverlay, ItsKeyShowsTheMapOnTheSurfaceAndHidesItInTheNestView) {
  const testing::ScriptedPlay play = testing::play_script("trail_map.txt", {.seconds = 6});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  EXPECT_EQ(play.missing_in_order({"trail map shown", "trail map hidden"}), "") << play.output;
  const testing::PlayEvent* hidden = play.first("trail map hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_GT(hidden->time, 2.5) << "hidden from the nest view, opened at 1.6 s";
}

}  // namespace
}  // namespace fm
