#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>

#include "app/input_script.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "gameflow/data_manager.h"
#include "gameflow/game_info.h"
#include "gameflow/save_slots.h"
#include "gameflow/slot_name.h"
#include "nest/build_initiator.h"
#include "nest/build_panel.h"
#include "nest/chamber.h"
#include "nest/dirt_block.h"
#include "nest/nest_camer_mover.h"
#include "nest/nest_info.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/terrain/terrain.h"
#include "player/player_brain.h"
#include "support/test_world.h"
#include "support/world_snapshot.h"

namespace fm {
namespace {

constexpr const char* slot = "trip";

// The game scene started from the menu: a new normal game in the slot, or
// the slot's world loaded.
class Game {
 public:
  Game(const std::filesystem::path& data, bool load) : engine_(testing::game_content_settings(data, 0.02f, 3)) {
    Object& record = engine_.scene().create("Game_Info");
    record.set_survives_scene_change(true);
    Game_Info& info = record.add_component<Game_Info>();
    info.new_game = !load;
    info.save_path = SaveSlots(engine_.data()).path_of(slot_file_name(slot));
    engine_.load_scene_now(2);
    for (int i = 0; i < 200 && saver() && !saver()->is_world_ready(); ++i) engine_.frame();
  }
  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  Data_Manager* saver() { return scene().find_component<Data_Manager>(); }
  AntColony& colony() { return *scene().find_component<AntColony>(); }
  void seconds(double s, const std::function<void()>& each_frame = {}) { engine_.run_for(s, each_frame); }

 private:
  Engine engine_;
};

// --- what the player makes, through the game's own build and dig code --------

Build_Panel& build_panel(Scene& scene) { return *scene.find("Canvas/Build panel", true)->get_component<Build_Panel>(); }

// A cave of `kind` (0 tunnel, 1 small chamber) at the open end of `cave`,
// as the build panel builds it; the new cave, or null.
Object* build_at(Game& game, Object& cave, int kind) {
  Object* marker = cave.find_child("Dock_out_1/Build_Starter");
  auto* initiator = marker ? marker->get_component<Build_Initiator>() : nullptr;
  if (!initiator) return nullptr;
  Nest_Info& nest = *game.colony().nest_info;
  const size_t before = nest.chmaber_list.size();
  build_panel(game.scene()).object().set_active(true);
  initiator->show_build_panel(build_panel(game.scene()));
  build_panel(game.scene()).selected_build_type(kind);
  game.seconds(0.3);
  return nest.chmaber_list.size() > before ? nest.chmaber_list.back().get() : nullptr;
}

// Digging steps at the cave's first wall, as the player's or a digger's bite.
void dig(Game& game, Object& cave, int steps) {
  auto& chamber = *cave.get_component<Chamber>();
  for (int i = 0; i < steps && !chamber.rock.empty(); ++i) {
    if (auto* wall = chamber.rock.front()->get_component<DirtBlock>()) wall->grub();
    game.seconds(0.1);
  }
}
constexpr int dig_open = 11;

// Two caves built at the scene's two open ends (turned both ways), one dug
// open and one dug 4 steps of 10, a chamber built onto the new tunnel's
// end and dug open, and the scene's closed cave dug open; the player has
// taken the queen's body and been hurt.
void build_and_dig(Game& game) {
  Scene& scene = game.scene();
  game.seconds(3.2);  // the markers have looked ahead and stay
  Object* tunnel = build_at(game, *scene.find("Food chamber"), 0);
  ASSERT_NE(tunnel, nullptr);
  dig(game, *tunnel, dig_open);
  Object* half = build_at(game, *scene.find("Larva chamber"), 1);
  ASSERT_NE(half, nullptr);
  dig(game, *half, 4);
  dig(game, *scene.find("Closed cave"), dig_open);
  game.seconds(3.2);
  Object* end = build_at(game, *tunnel, 1);
  ASSERT_NE(end, nullptr);
  dig(game, *end, dig_open);
  Player_Brain& player = *scene.find_component<Player_Brain>();
  player.change_charcter2(1);
  player.health_level = 0.6f;
}

// The shipped scene with no building: only the closed cave's wall dug
// halfway.
void dig_the_closed_cave_halfway(Game& game) {
  game.seconds(1.0);
  dig(game, *game.scene().find("Closed cave"), 5);
}

// An end cave of the scene deleted in the nest view, then a tunnel built
// and dug open at another end: the save keeps both.
void delete_a_scene_cave_then_build(Game& game) {
  game.seconds(3.2);
  auto& view = *game.scene().find_component<Nest_Camer_Mover>(true);
  view.current_selcted_chamber = game.scene().find("Larva chamber");
  view.delete_chamber();
  game.seconds(0.1);
  ASSERT_EQ(game.scene().find("Larva chamber"), nullptr);
  Object* tunnel = build_at(game, *game.scene().find("Food chamber"), 0);
  ASSERT_NE(tunnel, nullptr);
  dig(game, *tunnel, dig_open);
}

// A forager on its way out across the surface, walking the terrain with
// its agent off, a metre or two beyond the edge of the walkable mesh round
// the entrance: near enough for a new agent to find the mesh.
void a_forager_beyond_the_mesh(Game& game) {
  game.seconds(0.5);  // the new colony's ants have started
  Scene& scene = game.scene();
  const Terrain& terrain = *scene.find_component<Terrain>();
  NavigationWorld& nav = navigation(scene);
  const auto ground = [&terrain](glm::vec3 p) {
    p.y = terrain.height_at(p);
    return p;
  };
  glm::vec3 edge = ground(game.colony().nest_entrance->position() + glm::vec3(0, 0, 12));
  ASSERT_TRUE(nav.nearest_point(edge, 0.5f)) << "the mesh reaches out of the entrance";
  while (nav.nearest_point(edge, 0.5f) && edge.z < 200.0f) edge = ground(edge + glm::vec3(0, 0, 0.25f));
  ASSERT_FALSE(game.colony().fouragier_ant.empty());
  ASSERT_TRUE(game.colony().fouragier_ant.front());
  Ant_Brain& forager = *game.colony().fouragier_ant.front();
  forager.nav_agent->enabled = false;
  forager.object().set_position_and_rotation(ground(edge + glm::vec3(0, 0, 0.5f)), glm::quat(1, 0, 0, 0));
  forager.reset_brain();
  forager.go_to(ground(edge + glm::vec3(0, 0, 60)), 1.0f);
  game.seconds(0.6);
  const glm::vec3 out = forager.object().position();
  ASSERT_FALSE(nav.nearest_point(out, 0.5f)) << "the forager has left the mesh";
  ASSERT_TRUE(nav.nearest_point(out, forager.nav_agent->snap_distance)) << "and is still near its edge";
}

// A player's input script from tools/scripts, played as --script plays it.
std::function<void(Game&)> play(const char* script) {
  return [script](Game& game) {
    const auto file = std::filesystem::path(FM_SOURCE_DIR) / "tools/scripts" / script;
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is not there yet";
    InputScriptResult read = read_input_script(file);
    ASSERT_TRUE(read.script) << read.error;
    ScriptPlayer player(*read.script);
    const Nest_Info& nest = *game.colony().nest_info;
    const size_t caves_before = nest.chmaber_list.size();
    game.seconds(1.0, [&] { player.before_frame(game.scene()); });
    while (!player.finished()) game.seconds(0.5, [&] { player.before_frame(game.scene()); });
    ASSERT_GT(nest.chmaber_list.size(), caves_before) << "the script built no cave in this world";
  };
}

// Foragers out on the surface away from the player, whose colliders lag
// behind their walk when the world is saved.
void foragers_walking_unwatched(Game& game) {
  const auto lagging = [&] {
    int count = 0;
    for (const Ref<Ant_Brain>& ant : game.colony().fouragier_ant)
      if (ant && ant->object().is_placement_notice_held()) ++count;
    return count;
  };
  for (int i = 0; i < 600 && lagging() < 3; ++i) game.seconds(0.1);
  ASSERT_GE(lagging(), 3) << "no forager walks far from the player";
}

struct Trip {
  const char* what;
  std::function<void(Game&)> make;
  double play_seconds;  // game seconds of the world when it is saved
};

void PrintTo(const Trip& trip, std::ostream* out) { *out << trip.what; }

class WorldRoundTrip : public ::testing::TestWithParam<Trip> {};

// The world saved after its play and the world loaded from that slot in a
// fresh engine are the same world, object by object; every open cave can
// be walked into from the queen's chamber before and after.
TEST_P(WorldRoundTrip, TheLoadedWorldIsTheSavedWorld) {
  const Trip& trip = GetParam();
  testing::TempFolder data;
  testing::WorldSnapshot before;
  {
    Game game(data.path(), false);
    trip.make(game);
    if (HasFatalFailure() || IsSkipped()) return;
    game.seconds(trip.play_seconds - game.saver()->game_seconds());
    before = testing::capture_world(game.scene());
    ASSERT_TRUE(game.saver()->save_game()) << game.saver()->last_problem();
  }
  Game loaded(data.path(), true);
  ASSERT_TRUE(loaded.saver() && loaded.saver()->is_world_ready()) << "the save did not load";
  loaded.seconds(0.2);  // the walkable mesh follows the restored caves
  const testing::WorldSnapshot after = testing::capture_world(loaded.scene());
  EXPECT_EQ(testing::world_differences(before, after), std::vector<std::string>{})
      << testing::joined(testing::world_differences(before, after));
  for (const testing::WorldSnapshot* world : {&std::as_const(before), &after}) {
    for (const testing::CaveSnapshot& cave : world->caves) {
      if (!cave.open) continue;
      for (bool reachable : cave.reachable)
        EXPECT_TRUE(reachable) << cave.name << (world == &before ? " before" : " after");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, WorldRoundTrip,
    ::testing::Values(Trip{"BuiltAndDugInANormalGame", build_and_dig, 600.0},
                      Trip{"TheShippedSceneWithAWallDugHalfway", dig_the_closed_cave_halfway, 20.0},
                      Trip{"ASceneCaveDeletedThenATunnelBuilt", delete_a_scene_cave_then_build, 20.0},
                      Trip{"AForagerOnTheSurfaceBeyondTheMesh", a_forager_beyond_the_mesh, 2.5},
                      Trip{"ForagersWalkingFarFromThePlayer", foragers_walking_unwatched, 0.0},
                      Trip{"ThePlayersBuildAndDigScript", play("build_and_dig.txt"), 600.0}),
    [](const ::testing::TestParamInfo<Trip>& trip) { return std::string(trip.param.what); });

// The open ends of a loaded nest are the ends the player left open: the
// marker at the far end of a restored chamber builds again, and the ends
// that were built on have neither a marker nor a cap.
TEST(WorldRoundTrips, ARestoredNestIsBuiltOnFromItsOpenEnds) {
  testing::TempFolder data;
  {
    Game game(data.path(), false);
    build_and_dig(game);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game.saver()->save_game()) << game.saver()->last_problem();
  }
  Game loaded(data.path(), true);
  ASSERT_TRUE(loaded.saver() && loaded.saver()->is_world_ready());
  loaded.seconds(3.2);  // the restored markers have looked ahead
  for (const char* built_on : {"Food chamber/Dock_out_1", "Larva chamber/Dock_out_1"}) {
    Object* end = loaded.scene().find(built_on);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->find_child("Cap"), nullptr) << built_on;
    EXPECT_EQ(end->find_child("Build_Starter"), nullptr) << built_on;
  }
  Object* far_end = nullptr;
  for (const Ref<Object>& cave : loaded.colony().nest_info->chmaber_list) {
    if (cave && cave->get_component<Chamber>()->is_active && cave->find_child("Dock_out_1/Build_Starter") &&
        cave->name == "chamber_small(Clone)") {
      far_end = cave.get();
    }
  }
  ASSERT_NE(far_end, nullptr) << "the chamber at the tunnel's end keeps its marker";
  EXPECT_NE(build_at(loaded, *far_end, 0), nullptr) << "and a tunnel is built there";
}

}  // namespace
}  // namespace fm
