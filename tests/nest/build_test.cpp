#include <gtest/gtest.h>

#include <algorithm>

#include "app/colony_health.h"
#include "colony/ant_colony.h"
#include "gameflow/data_manager.h"
#include "nest/build_initiator.h"
#include "nest/build_panel.h"
#include "nest/cave_intersecton_checker.h"
#include "nest/chamber.h"
#include "nest/dirt_block.h"
#include "nest/nest_camer_mover.h"
#include "nest/nest_info.h"
#include "platform/camera/camera.h"
#include "platform/content/template_library.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace fm {
namespace {

// The game's own nest with its build markers, in a normal or a sandbox game.
class NestBuilding : public ::testing::Test {
 protected:
  // The 0.02 is the frame time that seconds() divides by, so the two must change together.
  NestBuilding() : engine_(testing::game_content_settings(data_.path(), 0.02f, 1)) {
    engine_.load_scene_now(2);
    engine_.run_frames(2);
  }
  Scene& scene() { return engine_.scene(); }
  AntColony& colony() { return *scene().find_component<AntColony>(); }
  // The true lets find() reach the panel while it is hidden, as it is again after each choice of a
  // kind.
  Build_Panel& panel() { return *scene().find("Canvas/Build panel", true)->get_component<Build_Panel>(); }
  void set_sandbox(int mode) { scene().find("Saver")->get_component<Data_Manager>()->is_sandbox_mode = mode; }
  // The division is cut to whole frames and one is added, so at least the asked time passes: 1 s
  // runs 51 frames.
  void seconds(float s) { engine_.run_frames(static_cast<int>(s / 0.02f) + 1); }
  Build_Initiator* marker(const std::string& cave) {
    // Gives null when the cave or its marker is gone, which tests use as proof that a build used
    // the marker up. Callers that dereference the result rely on the marker being there.
    Object* o = scene().find(cave + "/Dock_out_1/Build_Starter");
    return o ? o->get_component<Build_Initiator>() : nullptr;
  }
  // The caves built so far, as their names end.
  Object* built(const std::string& kind) {
    // Entries can outlive their caves, so each Ref is tested before its name is read. The first
    // match wins: with two tunnels of one kind, the later one is not found.
    for (const Ref<Object>& cave : colony().nest_info->chmaber_list) {
      if (cave && cave->name == kind + "(Clone)") return cave.get();
    }
    return nullptr;
  }
  // Compares floats exactly, so pass a position read from the walk point itself; one worked out
  // another way could differ in the last bit and be missed.
  bool lists(const glm::vec3& point) {
    const auto& points = colony().nest_chambers;
    return std::find(points.begin(), points.end(), point) != points.end();
  }
  // Opens the panel at a marker and asks for a kind, as a tap would.
  void build_at(Build_Initiator& at, int kind) {
    // The panel hides itself after a choice, so it is shown anew for each build. The marker must
    // be handed over before the kind, since the kind is built at the panel's current marker.
    panel().object().set_active(true);
    at.show_build_panel(panel());
    panel().selected_build_type(kind);
  }
  // A straight tunnel asked for at the larva chamber's marker, in a sandbox
  // (1) or a normal game (0), once the markers have looked ahead.
  Object* tunnel_at_larva_chamber(int sandbox) {
    // Sandbox mode decides whether the cave opens at once or stays walled, so it is set before
    // anything is built. The result is null if no tunnel came of it, and callers assert on that
    // first.
    set_sandbox(sandbox);
    seconds(3.2f);
    build_at(*marker("Larva chamber"), 0);
    seconds(0.2f);
    return built("tunnel_straight");
  }

  // Members are made in this order and destroyed in reverse: the folder must exist before the
  // engine is given its path, and must outlast the engine.
  testing::TempFolder data_;
  Engine engine_;
};

TEST_F(NestBuilding, ASandboxSessionBuildsATunnelAndThenAChamberOpenAtOnceAndWalkable) {
  set_sandbox(1);
  seconds(3.2f);  // the markers have looked ahead and stay
  Build_Initiator* first = marker("Larva chamber");
  ASSERT_NE(first, nullptr);
  const glm::vec3 stick = scene().find("Larva chamber/Dock_out_1")->position();
  build_at(*first, 0);
  EXPECT_FALSE(panel().object().is_active_self()) << "the panel hides once a type is chosen";
  seconds(0.2f);
  Object* tunnel = built("tunnel_straight");
  ASSERT_NE(tunnel, nullptr);
  EXPECT_LT(glm::distance(Build_Initiator::Find_Dock_one(*tunnel)->position(), stick), 1e-3f)
      << "Dock_in on the marker";
  EXPECT_EQ(marker("Larva chamber"), nullptr) << "the marker went with the build";
  EXPECT_TRUE(tunnel->get_component<Chamber>()->is_active);
  EXPECT_FALSE(tunnel->get_component<Chamber>()->is_prefab);
  EXPECT_TRUE(lists(tunnel->find_child("Point 1")->position()));

  seconds(3.2f);
  Build_Initiator* second = tunnel->find_child("Dock_out_1/Build_Starter")->get_component<Build_Initiator>();
  build_at(*second, 1);
  seconds(0.3f);
  Object* chamber = built("chamber_small");
  ASSERT_NE(chamber, nullptr);
  const glm::vec3 inside = chamber->find_child("Point 2")->position();
  EXPECT_TRUE(lists(inside));
  EXPECT_EQ(navigation(scene()).find_path(colony().nest->position(), inside), PathStatus::complete)
      << "ants can walk from the queen into the new chamber";
  EXPECT_EQ(event_log(scene()).count("cave built"), 2);
}

TEST_F(NestBuilding, NestAntsAreSentIntoANewlyOpenedCaveAndTheFirstToArriveIsWritten) {
  Object* tunnel = tunnel_at_larva_chamber(1);
  ASSERT_NE(tunnel, nullptr);
  auto& chamber = *tunnel->get_component<Chamber>();
  EXPECT_TRUE(chamber.awaits_first_ant());
  EXPECT_FALSE(scene().find("Queen chamber")->get_component<Chamber>()->awaits_first_ant()) << "open from the start";
  std::string entered;
  // The listener holds a reference to the local string, so frames that can raise this event must
  // run while the test body is still in scope. The detail is only a view and is copied here to
  // outlive the call.
  event_log(scene()).listen([&](double, std::string_view kind, std::string_view detail) {
    if (kind == "ant entered new cave") entered = detail;
  });
  // Steps a second at a time and stops at the first arrival, so the 120 s are spent in full only
  // on failure.
  for (int s = 0; s < 120 && entered.empty(); ++s) seconds(1.0f);
  ASSERT_FALSE(entered.empty()) << "no ant walked into the new tunnel in 120 s";
  // A match at position 0 means the text starts with the tunnel's name and a colon.
  EXPECT_EQ(entered.rfind(tunnel->name + ": ", 0), 0u) << entered;
  EXPECT_FALSE(chamber.awaits_first_ant());
  seconds(1.0f);
  EXPECT_EQ(event_log(scene()).count("ant entered new cave"), 1) << "only the first ant is written";
  EXPECT_EQ(colony_health(scene()).figures().new_caves_entered, 1) << "as the run's report says it";
}

TEST_F(NestBuilding, InANormalGameTheNewCaveStaysClosedUntilItsWallIsDugThrough) {
  Object* tunnel = tunnel_at_larva_chamber(0);
  ASSERT_NE(tunnel, nullptr);
  auto& chamber = *tunnel->get_component<Chamber>();
  const glm::vec3 point = tunnel->find_child("Point 1")->position();
  EXPECT_FALSE(chamber.is_active);
  EXPECT_FALSE(lists(point));
  // Either partial or none will do here; the point only must not be fully reachable.
  EXPECT_NE(navigation(scene()).find_path(colony().larva_chamber->position(), point), PathStatus::complete);
  // Other caves may have been opened already, so the test counts the difference and not the total.
  const int opened_before = event_log(scene()).count("cave opened");
  auto* wall = tunnel->find_child("Walls/Wall")->get_component<DirtBlock>();
  EXPECT_FALSE(chamber.awaits_first_ant()) << "no ant can walk into a closed cave";
  // Stops as soon as the wall has left the rock list, so grub() is not called on a wall already
  // dug through. The cap of 11 ends the loop if the wall never falls.
  for (int dig = 0; dig < 11 && chamber.rock.size() == 1; ++dig) wall->grub();
  seconds(0.1f);
  EXPECT_TRUE(chamber.awaits_first_ant()) << "dug open, it waits for its first ant";
  EXPECT_TRUE(chamber.is_active);
  EXPECT_TRUE(lists(point));
  EXPECT_EQ(event_log(scene()).count("cave opened"), opened_before + 1);
  EXPECT_EQ(navigation(scene()).find_path(colony().larva_chamber->position(), point), PathStatus::complete);
}

TEST_F(NestBuilding, ATypeThatWouldHitTheNestIsDisabledAndNeverBuilt) {
  set_sandbox(1);
  seconds(3.2f);
  Build_Initiator& at = *marker("Food chamber");
  // Earth of some other cave right where a tunnel would go.
  Object& obstacle = scene().create("Other cave");
  obstacle.set_layer(9);
  obstacle.set_position(scene().find("Food chamber/Dock_out_1")->position() + glm::vec3(6, 1, 0));
  // The 2-unit box is centred 6 along x and 1 up from the dock, so it fills x 5 to 7 and y 0 to 2
  // there, across the tunnel's way.
  obstacle.add_component<BoxCollider>().size = glm::vec3(2.0f);
  engine_.run_frames(2);
  panel().object().set_active(true);
  at.show_build_panel(panel());
  Object* buttons = scene().find("Canvas/Build panel", true);
  // No frame has run since show_build_panel(), so the button must have been switched off within
  // that call.
  EXPECT_FALSE(buttons->child(0)->get_component<Button>()->interactable) << "the tunnel would hit it";
  // This goes past the disabled button, so the build itself has to refuse as well.
  panel().selected_build_type(0);  // asked for all the same
  seconds(0.3f);
  EXPECT_EQ(built("tunnel_straight"), nullptr);
  // A refused build must not use up its marker.
  EXPECT_NE(marker("Food chamber"), nullptr);
}

TEST_F(NestBuilding, ABuildAskedForAtAMarkerWhoseCaveIsGoneDoesNothingAndSaysSoOnce) {
  set_sandbox(1);
  seconds(3.2f);
  Build_Initiator& at = *marker("Larva chamber");
  panel().object().set_active(true);
  at.show_build_panel(panel());
  destroy(*scene().find("Larva chamber"));
  seconds(0.1f);
  Log::instance().clear_recent();
  // The tunnel's button, as the player's press reaches it.
  scene().find("Canvas/Build panel", true)->child(0)->get_component<cave_intersecton_checker>()->selected_build_type(0);
  seconds(0.3f);
  EXPECT_EQ(built("tunnel_straight"), nullptr);
  int said = 0;
  for (const Log::Line& line : Log::instance().recent())
    said += line.text.find("marker it was open for is gone") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_FALSE(panel().object().is_active_self());
}

TEST_F(NestBuilding, ATemplateWithoutADockOrWalkPointsIsRefusedByName) {
  // Each template lacks exactly one thing: this one has a walk point but no dock, the next a dock
  // but no walk point. The fault found can then only be the intended one.
  Object& no_dock = engine_.templates().create("no_dock");
  engine_.templates().create_child(no_dock, "Point").tag = "pos_point";
  Object& no_points = engine_.templates().create("no_points");
  engine_.templates().create_child(no_points, "Dock_in");
  EXPECT_NE(Build_Initiator::template_fault(no_dock).find("Dock_in"), std::string::npos);
  EXPECT_NE(Build_Initiator::template_fault(no_points).find("walk points"), std::string::npos);
  seconds(3.2f);
  EXPECT_EQ(marker("Food chamber")->set_cave(no_dock), nullptr);
  // True means the cave would collide, so a template without walk points is treated as one that
  // fits nowhere.
  EXPECT_TRUE(marker("Food chamber")->check_collison(no_points, layers::all, 5.0f)) << "never fits";
  // A panel offering them says so as it is loaded, by name.
  Log::instance().clear_recent();
  Object& other_panel = scene().create("Other panel");
  other_panel.add_component<Build_Panel>().cave_types = {Ref<Object>(&no_dock), Ref<Object>(&no_points)};
  // The types were set before this first frame, in which the panel checks them and writes its
  // errors.
  engine_.run_frames(1);
  EXPECT_TRUE(Log::instance().saw(LogLevel::error, "cave type 'no_dock' has no \"Dock_in\""));
  EXPECT_TRUE(Log::instance().saw(LogLevel::error, "cave type 'no_points' has no walk points"));
}

// The nest view, opened as the camera rig opens it.
class NestView : public NestBuilding {
 protected:
  Nest_Camer_Mover& open() {
    // The view starts inactive, so the search includes inactive objects. front() needs the scene
    // to hold at least one.
    Nest_Camer_Mover* mover = scene().find_components<Nest_Camer_Mover>(true).front();
    // Where the camera rig puts it for a player inside the nest.
    mover->object().set_position(mover->object().position() + glm::vec3(-50, 0, 20));
    mover->object().set_active(true);
    // Each call switches the view between open and closed, and closing returns the camera to where
    // it stood on opening. That is why the position is set before this call.
    mover->prepare_mover();
    engine_.run_frames(1);
    return *mover;
  }
};

TEST_F(NestView, OnlyAnEndCaveCanBeDeletedAndItTakesExactlyItsWalkPoints) {
  Nest_Camer_Mover& view = open();
  Object* queen_room = scene().find("Queen chamber");
  view.current_selcted_chamber = queen_room;
  EXPECT_FALSE(view.is_end_chamber());
  view.delete_chamber();
  engine_.run_frames(1);
  EXPECT_TRUE(scene().find("Queen chamber")) << "not an end cave";

  Object* larva_room = scene().find("Larva chamber");
  std::vector<glm::vec3> others;
  std::vector<glm::vec3> own;
  for (Object* child : larva_room->children()) {
    if (child->tag == "pos_point") own.push_back(child->position());
  }
  const size_t before = colony().nest_chambers.size();
  view.current_selcted_chamber = larva_room;
  EXPECT_TRUE(view.is_end_chamber());
  view.delete_chamber();
  engine_.run_frames(1);
  EXPECT_FALSE(scene().find("Larva chamber"));
  EXPECT_EQ(colony().nest_chambers.size(), before - own.size());
  for (const glm::vec3& p : own) EXPECT_FALSE(lists(p));
  const auto& list = colony().nest_info->chmaber_list;
  EXPECT_TRUE(
      std::none_of(list.begin(), list.end(), [](const Ref<Object>& r) { return r && r->name == "Larva chamber"; }));
}

TEST_F(NestView, PansAtMostAHundredMetresAndPinchesWithinItsFieldOfView) {
  Nest_Camer_Mover& view = open();
  const glm::vec3 opened = view.object().position();
  for (int i = 0; i < 200; ++i) view.move_right();
  EXPECT_LE(glm::distance(view.object().position(), opened), 100.0f);
  EXPECT_GT(glm::distance(view.object().position(), opened), 97.0f);
  Camera& camera = *view.object().get_component<Camera>();
  camera.field_of_view = 40.0f;
  // Fingers 10 pixels closer: the view widens by 3 degrees.
  view.pinch({100, 100}, {5, 0}, {200, 100}, {-5, 0});
  EXPECT_NEAR(camera.field_of_view, 43.0f, 1e-4f);
  view.pinch({100, 100}, {-500, 0}, {110, 100}, {500, 0});
  EXPECT_EQ(camera.field_of_view, 60.0f);
  // On the desktop: the wheel narrows the view as fingers moving apart do,
  // and a drag with the mouse button held pans it.
  view.wheel(2.0f);
  EXPECT_NEAR(camera.field_of_view, 52.0f, 1e-4f);
  Input& input = scene().system<Input>();
  const glm::vec3 before_drag = view.object().position();
  input.set_mouse_button(1, true, {600, 300});
  engine_.run_frames(1);
  for (int i = 0; i < 5; ++i) {
    input.move_mouse({600.0f + 20.0f * float(i + 1), 300}, {20, 0});
    engine_.run_frames(1);
  }
  input.set_mouse_button(1, false, {700, 300});
  engine_.run_frames(1);
  EXPECT_LT(view.object().position().x, before_drag.x - 5.0f) << "dragged right, the view goes back left";
  EXPECT_FALSE(view.label_queen->object().is_active_self()) << "the queen is far off the screen, and her label";
  // The view panned until the queen is at either edge of the screen: her
  // label is on the screen, whole.
  const float width = camera.screen_size().x;
  for (const float step : {-0.25f, 0.25f}) {
    glm::vec3 over = view.target_queen->position() + glm::vec3(0, 40, 0);
    float queen_x = width / 2;
    while (queen_x > 15.0f && queen_x < width - 15.0f && glm::distance(over, view.target_queen->position()) < 200) {
      over.x += step;
      view.object().set_position(over);
      queen_x = camera.world_to_screen(view.target_queen->position()).x;
    }
    engine_.run_frames(1);
    ASSERT_TRUE(view.label_queen->object().is_active_self()) << queen_x;
    const ScreenRect label = view.label_queen->screen_rect();
    EXPECT_GE(label.min.x, 0.0f) << queen_x;
    EXPECT_LE(label.max.x, width) << queen_x;
  }
  // Closing puts the camera back where the view was opened; opening again
  // makes the two markers anew.
  view.prepare_mover();
  EXPECT_EQ(view.object().position(), opened);
  EXPECT_FALSE(view.label_queen->object().is_active_self()) << "the labels belong to the open view";
  EXPECT_FALSE(view.label_larva->object().is_active_self());
  view.prepare_mover();
  engine_.run_frames(1);
  EXPECT_TRUE(view.target_queen && view.target_larva);
  int markers = 0;
  scene().for_each_object(
      [&](const Object& o) { markers += o.name == "Nest marker(Clone)" && !o.is_destroy_requested(); });
  EXPECT_EQ(markers, 2);
}

// However often 拉近 and 拉远 are pressed, the camera stays over the caves,
// looking down on their floors, and comes no closer than a few metres.
TEST_F(NestView, ItsZoomButtonsStopAboveTheFloorsAndAtAWholeMap) {
  Nest_Camer_Mover& view = open();
  const float opened = view.object().position().y;
  const float floor = scene().find("Queen chamber/Room")->position().y;
  for (int i = 0; i < 100; ++i) view.zoom_out();
  const float closest = view.object().position().y;
  EXPECT_LT(closest, opened - 30.0f) << "the view comes closer";
  EXPECT_GT(closest, floor + 10.0f) << "but not through the floor";
  for (int i = 0; i < 100; ++i) view.zoom_in();
  const float widest = view.object().position().y;
  EXPECT_GT(widest, opened + 40.0f);
  EXPECT_LT(widest, opened + 100.0f) << "the nest stays a map, not a speck";
}

TEST_F(NestView, ATapSelectsACaveWhereItIsAndATapOnAMarkerOpensThePanelInEveryGame) {
  Nest_Camer_Mover& view = open();
  Camera& camera = *view.object().get_component<Camera>();
  // The larva chamber lies in the left part of the screen, which answers taps too.
  const glm::vec3 on_larva_room = camera.world_to_screen(scene().find("Larva chamber/Room")->position());
  ASSERT_LT(on_larva_room.x, camera.screen_size().x * 0.4f);
  // The scene's own caves stand at the world's origin; their pieces do not.
  for (const char* cave : {"Food chamber", "Queen chamber", "Larva chamber"}) {
    const glm::vec3 room = scene().find(std::string(cave) + "/Room")->position();
    const glm::vec3 on_room = camera.world_to_screen(room);
    view.tap({on_room.x, on_room.y});
    ASSERT_TRUE(view.current_selcted_chamber) << cave;
    EXPECT_EQ(view.current_selcted_chamber->name, cave);
    ASSERT_TRUE(view.current_marker) << cave;
    EXPECT_LT(glm::distance(view.current_marker->position(), room), 8.0f) << cave;
    ASSERT_TRUE(view.btn_delte) << "the nest screen's delete button";
    EXPECT_EQ(view.btn_delte->interactable, std::string(cave) != "Queen chamber") << "only an end cave goes";
  }
  // The larva chamber is selected last: the nest screen's button deletes it.
  view.btn_delte->click();
  engine_.run_frames(1);
  EXPECT_FALSE(scene().find("Larva chamber"));

  seconds(3.2f);
  const glm::vec3 on_marker = camera.world_to_screen(scene().find("Food chamber/Dock_out_1/Build_Starter")->position());
  set_sandbox(0);
  view.tap({on_marker.x, on_marker.y});
  EXPECT_TRUE(panel().object().is_active_self()) << "a normal game builds from the view too";
  EXPECT_EQ(panel().current_dock.get(), scene().find("Food chamber/Dock_out_1/Build_Starter"));
  panel().selected_build_type(0);
  seconds(0.2f);
  Object* tunnel = built("tunnel_straight");
  ASSERT_TRUE(tunnel);
  EXPECT_FALSE(tunnel->get_component<Chamber>()->is_active) << "closed until dug, as the player's builds are";
}

}  // namespace
}  // namespace fm
