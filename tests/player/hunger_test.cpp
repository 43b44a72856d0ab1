// The player's needs as the player lives them: a warning in good time
// before hunger kills, and wounds that heal while the ant is fed.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"
#include "player_world.h"
#include "support/game_scene.h"
#include "support/program_run.h"

namespace fm {
namespace {

TEST(HungerWarning, PulsesTheEnergyBarAndPointsToTheNearestFood) {
  testing::GameScene game;
  Engine& engine = game.engine();
  engine.run_for(1.0f);
  Player_Brain& player = *game.scene().find("player")->get_component<Player_Brain>();
  Object* line_object = game.scene().find("Player screen/Hunger warning/Line", true);
  ASSERT_TRUE(line_object) << "the hunger line is on the player's screen";
  Object& line = *line_object;
  const Image& bar = *game.scene().find("Player screen/Energy/Bar")->get_component<Image>();
  const glm::vec4 fed_color = bar.color;
  EXPECT_FALSE(line.is_active_self()) << "a fed ant is not warned";

  player.enegy_level = 0.2f;
  engine.run_for(0.3f);
  ASSERT_TRUE(line.is_active_self());
  // The apple by the nest lies 19 m to the left of the ant as a new game starts.
  EXPECT_EQ(line.get_component<Text>()->text, "饿了！食物在左边 19 米");
  const glm::vec4 one = bar.color;
  engine.run_for(0.4f);
  EXPECT_NE(bar.color, one) << "the bar pulses";

  player.enegy_level = 0.0f;
  engine.run_for(0.6f);
  EXPECT_EQ(line.get_component<Text>()->text.rfind("生命在下降！", 0), 0u) << line.get_component<Text>()->text;

  player.enegy_level = 0.8f;
  engine.run_for(0.1f);
  EXPECT_FALSE(line.is_active_self());
  EXPECT_EQ(bar.color, fed_color);
}

// An ant left alone starves at 390 s; the warning comes when its energy
// falls to a quarter, four minutes before.
TEST(HungerWarning, ComesMinutesBeforeAnIdleAntStarves) {
  testing::TempFolder data;
  const testing::ProgramRun run =
      testing::run_program("--headless --seconds 395 --events --data-dir '" + data.path().string() + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const size_t hungry = run.output.find("] player is hungry: 饿了！食物在");
  const size_t died = run.output.find("] player died");
  ASSERT_NE(hungry, std::string::npos) << run.output;
  ASSERT_NE(died, std::string::npos) << run.output;
  const double warned_at = std::stod(run.output.substr(run.output.rfind('[', hungry) + 1));
  const double died_at = std::stod(run.output.substr(run.output.rfind('[', died) + 1));
  EXPECT_GT(died_at - warned_at, 200.0);
}

struct HealCase {
  float energy;
  float health_after_a_check;
};
void PrintTo(const HealCase& c, std::ostream* out) { *out << "energy " << c.energy; }
class Wounds : public ::testing::TestWithParam<HealCase> {};

TEST_P(Wounds, HealSlowlyOnlyWhileTheAntIsWellFed) {
  testing::PlayerWorld w;
  w.brain->health_level = 0.5f;
  w.brain->enegy_level = GetParam().energy + 0.05f;  // the check takes 0.05
  w.brain->update_health_timer = 0.01f;
  w.frames(2);
  EXPECT_NEAR(w.brain->health_level, GetParam().health_after_a_check, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(ByEnergy, Wounds,
                         ::testing::Values(HealCase{1.0f, 0.52f}, HealCase{0.5f, 0.52f}, HealCase{0.45f, 0.5f},
                                           HealCase{0.0f, 0.45f}));

TEST(Wounds, HealNoFurtherThanFullHealth) {
  testing::PlayerWorld w;
  w.brain->health_level = 0.99f;
  w.brain->update_health_timer = 0.01f;
  w.frames(2);
  EXPECT_EQ(w.brain->health_level, 1.0f);
}

}  // namespace
}  // namespace fm
