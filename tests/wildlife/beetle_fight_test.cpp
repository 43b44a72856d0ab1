#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <set>

#include "app/input_script.h"
#include "colony/ant_brain.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"
#include "support/game_scene.h"
#include "support/scripted_play.h"
#include "support/view_world.h"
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
FightOutcome fight_at_the_meadow(uint64_t seed, int helpers, const std::function<void(Scene&)>& each_frame = {}) {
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
    if (each_frame) each_frame(scene);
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

// Every bite the player sees answered over the beetle: a hit or a miss
// rising from it, and what is left of its health going down.
TEST(BeetleFight, EveryBiteShowsAHitOrAMissAndTheBeetlesHealthLeft) {
  std::vector<std::string> marks;
  std::set<std::string> healths;
  bool mark_was_fresh = false;
  fight_at_the_meadow(1, 0, [&](Scene& scene) {
    const Text& mark = *scene.find("Player screen/Hit mark", true)->get_component<Text>();
    const Text& health = *scene.find("Player screen/Enemy health", true)->get_component<Text>();
    const bool fresh = mark.color.w > 0.97f;
    if (fresh && !mark_was_fresh) marks.push_back(mark.text);
    mark_was_fresh = fresh;
    if (health.color.w > 0.0f) healths.insert(health.text);
  });
  const auto count = [&](const char* text) { return std::count(marks.begin(), marks.end(), text); };
  EXPECT_GE(count("命中"), 1);
  EXPECT_GE(count("未中"), 1);
  EXPECT_GE(marks.size(), 4u) << "a mark for each bite while the beetle lived";
  EXPECT_TRUE(healths.count("生命 100%"));
  EXPECT_TRUE(healths.count("生命 67%")) << "a bite of a tenth from 0.2";
}

// The play a player makes: out of the nest to Beetle meadow, the beetle
// its coming wakes fought, and its carcass carried home by the colony;
// the same in the window as headless.
TEST(ScriptedPlays, AtBeetleMeadowTheBeetleIsFoughtAndItsCarcassCarriedHome) {
  {
    testing::GameScene game(testing::MenuChoice{.size = 0});
    game.engine().run_frames(1);
    const Object& meadow = *game.scene().find("Beetle meadow", true);
    const float ground = game.scene().find_component<Terrain>()->height_at(meadow.position());
    if (std::abs(meadow.position().y - ground) > meadow.get_component<SphereCollider>()->radius)
      GTEST_SKIP() << "Beetle meadow's spawner lies " << ground - meadow.position().y << " m under the ground";
  }
  constexpr double seconds = 50.0;
  const testing::ScriptedPlay play = testing::play_script("fight_beetle_meadow.txt", {.seconds = seconds});
  ASSERT_EQ(play.exit_code, 0) << play.output;
  EXPECT_EQ(play.missing_in_order({"insect spawned", "insect attacked the player", "player hit", "insect killed",
                                   "carcass joined", "carcass delivered"}),
            "")
      << play.output;
  EXPECT_EQ(play.count("player died"), 0u) << play.output;
  EXPECT_GE(play.report.value("sound", nlohmann::json::object()).value("sting", 0), 2)
      << "the beetle's attack on the player is heard";

  // What is drawn still moves the colony a frame or two (an ant on screen
  // leans to the ground it stands on), so the window is held to the same
  // fight in the same order, each step within a few frames.
  testing::keep_display_open();
  const testing::ScriptedPlay window =
      testing::play_script("fight_beetle_meadow.txt", {.seconds = seconds, .window = true});
  const auto fight = [&](const testing::ScriptedPlay& p) {
    std::vector<testing::PlayEvent> out;
    for (const testing::PlayEvent& e : p.events)
      if (e.kind.starts_with("player") || e.kind.starts_with("insect") || e.kind == "carcass delivered")
        out.push_back(e);
    return out;
  };
  const std::vector<testing::PlayEvent> headless_fight = fight(play), window_fight = fight(window);
  ASSERT_EQ(window_fight.size(), headless_fight.size()) << window.output;
  for (size_t i = 0; i < headless_fight.size(); ++i) {
    EXPECT_EQ(window_fight[i].kind, headless_fight[i].kind);
    EXPECT_NEAR(window_fight[i].time, headless_fight[i].time, 0.1) << headless_fight[i].kind;
  }
}

}  // namespace
}  // namespace fm
