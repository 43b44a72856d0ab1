#include <gtest/gtest.h>

#include <cstdio>
#include <glm/gtc/quaternion.hpp>

#include "app/input_script.h"
#include "colony/ant_brain.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"
#include "platform/terrain/terrain.h"
#include "player/player_brain.h"
#include "support/game_scene.h"
#include "wildlife/insect_brain.h"
#include "wildlife/spawner.h"

namespace fm {
namespace {

struct FightOutcome {
  bool won = false;  // the beetle died while the player's ant still had health
  int player_hits = 0;
  double killed_at = -1.0;  // seconds after the beetle woke; -1 when it lived
  float player_health = 0.0f;
};

// The meadow's beetle placed beside a worker at full health, in the game
// scene with its colony; `helpers` colony ants stand on the beetle's other
// side. The worker bites again each time a bite ends, for 30 s.
FightOutcome fight_at_the_meadow(uint64_t seed, int helpers) {
  testing::GameScene game(testing::MenuChoice{.size = 0}, seed);
  Scene& scene = game.scene();
  game.engine().run_for(2.0);  // the colony is founded
  const Terrain& terrain = *scene.find_component<Terrain>();
  const glm::vec3 meadow = scene.find("Beetle meadow", true)->position();
  auto on_ground = [&](glm::vec3 at) { return glm::vec3(at.x, terrain.height_at(at) + 0.3f, at.z); };

  Object& player = *scene.find("player", true);
  player.set_position(on_ground(meadow + glm::vec3(0, 0, -3.5f)));
  player.set_rotation(glm::angleAxis(0.0f, glm::vec3(0, 1, 0)));
  int placed = 0;
  for (Ant_Brain* ant : scene.find_components<Ant_Brain>()) {
    if (placed == helpers || ant->object().get_component<Insect_Brain>() || ant->caste != 0) continue;
    const float side = placed++ == 0 ? -1.6f : 1.6f;
    ant->object().set_position(on_ground(meadow + glm::vec3(side, 0, 1.0f)));
  }
  FightOutcome outcome;
  const double woke = game.engine().clock().time_precise();
  Player_Brain& brain = *player.get_component<Player_Brain>();
  event_log(scene).listen([&](double time, std::string_view kind, std::string_view) {
    if (kind == "player hit") ++outcome.player_hits;
    if (kind != "insect killed" || outcome.killed_at >= 0.0) return;
    outcome.killed_at = time - woke;
    outcome.player_health = brain.health_level;
    outcome.won = brain.health_level > 0.0f;
  });
  EXPECT_EQ(Spawner::fire_named(scene, "Beetle meadow"), 1);

  std::string steps = "wait 0.6\n";
  for (int bite = 0; bite < 14; ++bite) steps += "press Mandible\nwait 2.05\n";
  ScriptPlayer script(*parse_input_script(steps, "fight.txt").script);
  while (game.engine().clock().time_precise() - woke < 30.0) {
    script.before_frame(scene);
    game.engine().frame();
  }
  return outcome;
}

// Fair and winnable: with two colony ants beside it a worker at full
// health beats the beetle more often than not, over several worlds.
TEST(BeetleFight, AWorkerBesideTwoColonyAntsWinsMoreOftenThanNot) {
  int won = 0;
  constexpr int seeds = 8;
  for (uint64_t seed = 1; seed <= seeds; ++seed) {
    const FightOutcome fight = fight_at_the_meadow(seed, 2);
    won += fight.won ? 1 : 0;
    std::printf("seed %llu: %s, %d player hits, beetle dead after %.2f s, player health %.2f\n",
                static_cast<unsigned long long>(seed), fight.won ? "won" : "lost", fight.player_hits, fight.killed_at,
                fight.player_health);
  }
  EXPECT_GT(won, seeds / 2);
}

}  // namespace
}  // namespace fm
