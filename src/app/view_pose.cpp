#include "app/view_pose.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "brood/carrying_object.h"
#include "colony/ant_colony.h"
#include "nest/nest_camer_mover.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/canvas.h"
#include "presentation/ui_manager.h"
#include "wildlife/insect_brain.h"

namespace fm {

namespace {

// The spectator's free camera takes the view; the camera behind the
// player's ant steps aside.
bool pose_surface_camera(Scene& scene, glm::vec3 eye, glm::vec3 target) {
  Object* camera = scene.find("Cameras/Spectator camera", true);
  if (!camera) camera = scene.find("Main Camera");
  if (!camera) {
    log_error("--view: the scene has no spectator camera");
    return false;
  }
  if (Object* follower = scene.find("Cameras/Player camera")) follower->set_active(false);
  camera->set_active(true);
  camera->set_position(eye);
  camera->look_at(target);
  return true;
}

// A pinch of two fingers moving apart by `pixels`, about the screen's middle.
void pinch_apart(Nest_Camer_Mover& mover, float pixels) {
  const glm::vec2 middle{640.0f, 360.0f};
  const glm::vec2 half{pixels * 0.25f, 0.0f};
  mover.pinch(middle - glm::vec2(100, 0) - half, -half, middle + glm::vec2(100, 0) + half, half);
}

// As a player would look at the colony's heart: the view panned to
// halfway between the queen and the food chamber (within the pan limit),
// and pinched in until both just fit, so that the queen, her brood and the
// stored food are told apart.
void look_at_queen_and_store(Nest_Camer_Mover& mover) {
  const AntColony* colony = mover.colony.get();
  Camera* view = mover.camera_my.get();
  if (!colony || !view || !colony->ant_queen || !colony->food_chamber) return;
  const glm::vec3 queen = colony->ant_queen->position();
  const glm::vec3 store = colony->food_chamber->position();
  Object& camera = mover.object();
  const glm::vec3 over{(queen.x + store.x) * 0.5f, camera.position().y, (queen.z + store.z) * 0.5f};
  if (mover.check_pos_limits(over)) camera.set_position(over);
  // Both markers and a margin across the picture's width.
  const float height = camera.position().y - std::min(queen.y, store.y);
  const glm::vec2 screen = view->screen_size();
  const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
  const float half_width = glm::length(glm::vec2(queen.x - store.x, queen.z - store.z)) * 0.5f + 4.0f;
  const float wanted = glm::degrees(2.0f * std::atan(half_width / aspect / std::max(height, 1.0f)));
  while (view->field_of_view > wanted + 0.5f) {
    const float before = view->field_of_view;
    pinch_apart(mover, std::min(20.0f, (before - wanted) / mover.zoom_speed));
    if (view->field_of_view >= before) break;  // at the pinch's limit
  }
}

// Pinched in as far as the view goes, over the queen and the brood she
// lays behind her.
void look_at_brood(Nest_Camer_Mover& mover) {
  const AntColony* colony = mover.colony.get();
  Camera* view = mover.camera_my.get();
  if (!colony || !view || !colony->ant_queen) return;
  const Object& queen = *colony->ant_queen;
  const glm::vec3 behind = queen.position() - queen.forward() * 1.0f;
  Object& camera = mover.object();
  const glm::vec3 over{behind.x, camera.position().y, behind.z};
  if (mover.check_pos_limits(over)) camera.set_position(over);
  for (int i = 0; i < 100; ++i) {
    const float before = view->field_of_view;
    pinch_apart(mover, 20.0f);
    if (view->field_of_view >= before) break;  // at the pinch's limit
  }
}

// As the camera rig opens the nest view for a player inside the nest.
bool open_nest_view(Scene& scene, bool brood) {
  Nest_Camer_Mover* mover = nullptr;
  for (Nest_Camer_Mover* m : scene.find_components<Nest_Camer_Mover>(true)) mover = m;
  if (!mover) {
    log_error("--view nest: the scene has no nest camera (no Nest_Camer_Mover)");
    return false;
  }
  Object& camera = mover->object();
  camera.set_position(camera.position() + glm::vec3(-50.0f, 0.0f, 20.0f));
  if (auto* view = camera.get_component<Camera>()) {
    view->set_layer_shown(11, false);
    view->set_layer_shown(9, true);
  }
  mover->prepare_mover();
  camera.set_active(true);
  if (brood) {
    look_at_brood(*mover);
  } else {
    look_at_queen_and_store(*mover);
  }
  // The nest screen, not the player's, as the 巢穴 button would show it.
  if (UI_Manager* menu = scene.find_component<UI_Manager>()) {
    if (Canvas* player_screen = menu->player_ui.get()) player_screen->enabled = false;
    if (Canvas* nest_screen = menu->nest_ui.get()) nest_screen->enabled = true;
  }
  return true;
}

// The wildlife most worth a look: the carcass with the most carriers, else
// a living insect, else a carcass that lies waiting.
Object* insect_to_watch(Scene& scene) {
  Object* best = nullptr;
  int best_rank = -1;
  for (Carrying_Object* body : scene.find_components<Carrying_Object>()) {
    const Insect_Brain* brain = body->object().get_component<Insect_Brain>();
    if (brain && brain->is_prefab) continue;
    const int rank =
        body->is_carring ? (body->carryier_ant.empty() ? 0 : 2 + static_cast<int>(body->carryier_ant.size())) : 1;
    if (rank > best_rank) {
      best = &body->object();
      best_rank = rank;
    }
  }
  return best;
}

// A few metres off and above the insect, so that it and the ants round it
// fill the picture; never under the ground.
bool watch_insect(Scene& scene) {
  Object* insect = insect_to_watch(scene);
  if (!insect) {
    log_error("--view insect: no insect or carcass in the world (wake a spawner with --spawn)");
    return false;
  }
  const glm::vec3 target = insect->position() + glm::vec3(0.0f, 0.4f, 0.0f);
  glm::vec3 eye = target + glm::vec3(4.2f, 2.6f, 4.2f);
  if (const Terrain* ground = scene.find_component<Terrain>()) eye.y = std::max(eye.y, ground->height_at(eye) + 1.5f);
  return pose_surface_camera(scene, eye, target);
}

}  // namespace

bool view_follows(const std::string& view) { return view == "insect"; }

bool is_known_view(const std::string& view) {
  return view == "nest" || view == "brood" || view == "mouth" || view == "chamber" || view == "insect";
}

bool pose_view(Scene& scene, const std::string& view) {
  if (view == "mouth") return pose_surface_camera(scene, {490.0f, 118.0f, 42.0f}, {481.0f, 114.0f, 28.0f});
  if (view == "chamber") return pose_surface_camera(scene, {479.0f, 124.8f, -5.0f}, {466.0f, 121.8f, -15.0f});
  if (view == "nest" || view == "brood") return open_nest_view(scene, view == "brood");
  if (view == "insect") return watch_insect(scene);
  return false;
}

}  // namespace fm
