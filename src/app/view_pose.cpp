#include "app/view_pose.h"

#include "nest/nest_camer_mover.h"
#include "platform/camera/camera.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace fm {

namespace {

bool pose_surface_camera(Scene& scene, glm::vec3 eye, glm::vec3 target) {
  Object* camera = scene.find("Main Camera");
  if (!camera) {
    log_error("--view: the scene has no 'Main Camera'");
    return false;
  }
  camera->set_position(eye);
  camera->look_at(target);
  return true;
}

// As the camera rig opens the nest view for a player inside the nest.
bool open_nest_view(Scene& scene) {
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
  return true;
}

}  // namespace

bool is_known_view(const std::string& view) { return view == "nest" || view == "mouth" || view == "chamber"; }

bool pose_view(Scene& scene, const std::string& view) {
  if (view == "mouth") return pose_surface_camera(scene, {497.0f, 119.5f, 52.0f}, {481.0f, 114.5f, 27.0f});
  if (view == "chamber") return pose_surface_camera(scene, {479.0f, 124.8f, -5.0f}, {466.0f, 121.8f, -15.0f});
  if (view == "nest") return open_nest_view(scene);
  return false;
}

}  // namespace fm
