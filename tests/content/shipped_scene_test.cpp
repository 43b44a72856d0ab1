#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "colony/ant_brain.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "player/player_brain.h"
#include "support/game_scene.h"
#include "wildlife/spawner.h"

namespace fm {
namespace {

constexpr double world_ready_at = 1.5;  // the colony is built by then

class ShippedScene : public ::testing::Test {
 protected:
  ShippedScene() {
    while (game_.engine().clock().time_precise() < world_ready_at) game_.engine().frame();
  }
  Scene& scene() { return game_.scene(); }
  Engine& engine() { return game_.engine(); }
  testing::GameScene game_{testing::MenuChoice{.size = 0}};
};

// --- spawners ------------------------------------------------------------------

class SpawnerOnTheGround : public ShippedScene, public ::testing::WithParamInterface<const char*> {};

// An ant walking past a spawner meets its sphere: the sphere reaches the
// ground at the spawner's place.
TEST_P(SpawnerOnTheGround, ItsTriggerReachesTheGroundAtItsPlace) {
  Object* spawner = scene().find(GetParam());
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(spawner->get_component<Spawner>(), nullptr);
  const auto* sphere = spawner->get_component<SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  const float ground = scene().find_component<Terrain>()->height_at(spawner->position());
  const Bounds reach = sphere->bounds();
  EXPECT_LE(reach.min.y, ground) << "the sphere hangs above the ground";
  EXPECT_GE(reach.max.y, ground + 0.5f) << "the sphere lies under the ground";
}

INSTANTIATE_TEST_SUITE_P(EveryOne, SpawnerOnTheGround,
                         ::testing::Values("Beetle meadow", "Beetle wood", "Beetle ridge", "Spider hollow",
                                           "Wasp nest"),
                         [](const auto& row) {
                           std::string name = row.param;
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

TEST_F(ShippedScene, EverySpawnerIsInTheTable) { EXPECT_EQ(scene().find_components<Spawner>().size(), 5u); }

// --- what the player's focus answers -------------------------------------------

enum class Answer { mandible, interact, none };

struct FocusCase {
  const char* what;
  const char* templ;  // a template to put before the ant, or
  const char* path;   // an object of the scene to bring the ant to
  Answer answer;
  bool dead = false;  // an insect killed before it is touched: its carcass
  // Rows whose content is another piece of work; flip to true with it.
  bool content_ready = true;
};

class FocusAnswers : public ShippedScene, public ::testing::WithParamInterface<FocusCase> {};

// Touched by the player's ant, each kind of object gives the focus the
// player needs for it: the mandibles for what can be bitten, picked up,
// dug or built at, the interact button for a colony ant.
TEST_P(FocusAnswers, TouchedByThePlayerItOffersTheRightButton) {
  const FocusCase& row = GetParam();
  if (!row.content_ready) GTEST_SKIP() << row.what << ": the content does not carry its tag yet";
  Player_Brain& brain = *scene().find_component<Player_Brain>();
  Object& player = brain.object();
  Object* target = nullptr;
  if (row.templ) {
    const Object* source = engine().templates().get(row.templ);
    ASSERT_NE(source, nullptr) << row.templ;
    target = &scene().instantiate(*source, player.position() + player.forward() * 1.2f, player.rotation());
  } else {
    target = scene().find(row.path);
    ASSERT_NE(target, nullptr) << row.path;
    player.set_position(target->position() - player.forward() * 1.2f);
  }
  if (row.dead) {
    // It dies, and two seconds later its body is a carcass.
    target->get_component<Ant_Brain>()->Die();
    engine().run_for(2.5);
    player.set_position(target->position() - player.forward() * 1.2f);
  }
  engine().frame();
  for (Collider* c : target->get_components<Collider>()) brain.on_trigger_enter(*c);
  ASSERT_NE(brain.interact_button.get(), nullptr);
  const bool interact_shown = brain.interact_button->object().is_active_self();
  switch (row.answer) {
    case Answer::mandible:
      EXPECT_TRUE(brain.is_mandible_lit()) << row.what;
      EXPECT_EQ(brain.focused_object.get(), target) << row.what;
      break;
    case Answer::interact:
      EXPECT_TRUE(interact_shown) << row.what;
      EXPECT_EQ(brain.focused_object.get(), target) << row.what;
      break;
    case Answer::none:
      EXPECT_FALSE(brain.is_mandible_lit() || interact_shown) << row.what << " offers a focus";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FocusAnswers,
    ::testing::Values(FocusCase{"food_source", "apple", nullptr, Answer::mandible},
                      FocusCase{"food_piece", "apple_piece", nullptr, Answer::mandible},
                      FocusCase{"larva", "larva", nullptr, Answer::mandible},
                      // Eggs stay where they are laid.
                      FocusCase{"egg", "egg", nullptr, Answer::none},
                      FocusCase{"insect", "beetle", nullptr, Answer::mandible},
                      FocusCase{"carcass", "beetle", nullptr, Answer::mandible, true},
                      FocusCase{"ant", "worker", nullptr, Answer::interact},
                      FocusCase{"dirt", nullptr, "Closed cave/Walls/Wall", Answer::mandible, false, false},
                      FocusCase{"build_site", nullptr, "Food chamber/Dock_out_1/Build_Starter", Answer::mandible}),
    [](const auto& row) { return std::string(row.param.what); });

// --- buttons on screen -----------------------------------------------------------

bool takes_the_pointer(const Widget* w) {
  if (auto* b = dynamic_cast<const Button*>(w)) return b->interactable;
  if (auto* s = dynamic_cast<const Slider*>(w)) return s->interactable;
  if (auto* d = dynamic_cast<const Dropdown*>(w)) return d->interactable;
  if (auto* t = dynamic_cast<const TextInput*>(w)) return t->interactable;
  if (auto* t = dynamic_cast<const Toggle*>(w)) return t->interactable;
  return false;
}

// Whether a press somewhere on the button, on the screen, lands on it.
bool reachable(const Scene& scene, const Button& button, glm::vec2 screen) {
  const std::vector<Widget*> shown = scene.find_system<UiSystem>()->shown_widgets();
  const ScreenRect rect = button.screen_rect();
  for (float fx : {0.5f, 0.2f, 0.8f}) {
    for (float fy : {0.5f, 0.2f, 0.8f}) {
      const glm::vec2 at = rect.min + rect.size() * glm::vec2(fx, fy);
      if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) continue;
      for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (!takes_the_pointer(*it) || !(*it)->reachable_at(at)) continue;
        if (*it == &button) return true;
        break;
      }
    }
  }
  return false;
}

class ButtonsOnScreen : public ShippedScene, public ::testing::WithParamInterface<glm::ivec2> {};

// Every button of the game's screen, shown as play shows it, can be
// pressed where it is drawn, on a laptop's screen and on a small tablet's.
TEST_P(ButtonsOnScreen, EveryButtonAScriptCanPressIsReachable) {
  const glm::vec2 screen = glm::vec2(GetParam());
  scene().system<Screen>().set_size(GetParam());
  // After the first seconds, when the sandbox creator has given the screen back.
  while (engine().clock().time_precise() < 3.0) engine().frame();
  std::string unreachable;
  for (Button* button : scene().find_components<Button>(true)) {
    // Shown alone with the panel it sits on, as the game shows it.
    std::vector<Object*> opened;
    for (Object* o = &button->object(); o; o = o->parent()) {
      if (!o->is_active_self()) {
        o->set_active(true);
        opened.push_back(o);
      }
    }
    if (!opened.empty()) engine().frame();
    if (button->is_shown() && !reachable(scene(), *button, screen)) unreachable += " '" + button->object().path() + "'";
    for (Object* o : opened) o->set_active(false);
  }
  EXPECT_EQ(unreachable, "") << "at " << screen.x << " x " << screen.y;
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonsOnScreen, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1024, 600)),
                         [](const auto& row) {
                           return std::to_string(row.param.x) + "x" + std::to_string(row.param.y);
                         });

}  // namespace
}  // namespace fm
