#include "presentation/camera_manager.h"

#include "nest/nest_camer_mover.h"
#include "platform/camera/camera.h"
#include "platform/content/type_builder.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "player/player_brain.h"
#include "presentation/camera_follow.h"

namespace fm {

namespace {
constexpr float queen_offset_y = 2.2f;
constexpr float queen_offset_z = -4.17f;
constexpr float nest_threshold_z = 26.0f;  // the player at or below it is in the nest
constexpr float nest_camera_back = 50.0f;
constexpr float nest_camera_up_z = 20.0f;

bool shown(const Ref<Object>& o) { return o && o->is_active_self(); }
void toggle(const Ref<Object>& o) {
  if (Object* obj = o.get()) obj->set_active(!obj->is_active_self());
}
}  // namespace

FM_COMPONENT(Camera_Manager) {
  type.field("camera1", &Camera_Manager::camera1)
      .field("camera2", &Camera_Manager::camera2)
      .field("camera_nest", &Camera_Manager::camera_nest)
      .field("player", &Camera_Manager::player)
      .operation("change_camera", &Camera_Manager::change_camera)
      .operation("show_pheromon", &Camera_Manager::show_pheromon)
      .operation("set_nest_camera", &Camera_Manager::set_nest_camera);
}

void Camera_Manager::on_create() {
  CameraFollow* follow = camera1 ? camera1->get_component<CameraFollow>() : nullptr;
  if (follow) camer_offest_normanl = follow->offsetPosition;
  camer_offest_queen = {camer_offest_normanl.x, queen_offset_y, queen_offset_z};
  if (camera_nest) camera_nest_start = camera_nest->position();
  if (Object* o = camera2.get()) o->set_active(false);
  if (Object* o = camera1.get()) o->set_active(true);
  if (Object* o = camera_nest.get()) o->set_active(false);
  // The markers' layer starts as the flag says, so that the first press of
  // the button shows them.
  for (Object* o : {camera1.get(), camera2.get()}) {
    if (Camera* camera = o ? o->get_component<Camera>() : nullptr)
      camera->set_layer_shown(layers::pheromone, show_pheromons);
  }
}

glm::vec3 Camera_Manager::offset_for_body(int body) const {
  return body == 1 || body == 3 ? camer_offest_queen : camer_offest_normanl;
}

void Camera_Manager::change_camera() {
  // The publisher's advert sink would be told here; this game shows no adverts.
  toggle(camera1);
  // Both cameras are flipped, not set, so exactly one stays active only because on_create starts
  // them in opposite states.
  toggle(camera2);
  CameraFollow* follow = camera1 ? camera1->get_component<CameraFollow>() : nullptr;
  // The offset is written even when camera1 has just been hidden, so it already fits the body when
  // that camera returns.
  if (follow && player) follow->offsetPosition = offset_for_body(player->current_chracter);
}

Object* Camera_Manager::get_current_camer() const {
  if (shown(camera1)) return camera1.get();
  if (shown(camera2)) return camera2.get();
  return nullptr;
}

void Camera_Manager::show_pheromon() {
  Object* current = shown(camera1) ? camera1.get() : camera2.get();
  Camera* camera = current ? current->get_component<Camera>() : nullptr;
  show_pheromons = !show_pheromons;
  if (camera) camera->set_layer_shown(layers::pheromone, show_pheromons);
}

void Camera_Manager::set_nest_camera() {
  Object* nest = camera_nest.get();
  if (!nest) return;
  // The nest view starts and ends its markers and pan limit with each switch.
  Nest_Camer_Mover* mover = nest->get_component<Nest_Camer_Mover>();
  if (nest->is_active_self()) {
    if (mover) mover->prepare_mover();
    nest->set_active(false);
    return;
  }
  Camera* camera = nest->get_component<Camera>();
  const glm::vec3 p = player ? player->object().position() : glm::vec3(0.0f);
  if (p.z <= nest_threshold_z) {
    if (camera) {
      camera->set_layer_shown(layers::surface, false);
      camera->set_layer_shown(layers::nest, true);
    }
    nest->set_position(
        {camera_nest_start.x - nest_camera_back, camera_nest_start.y, camera_nest_start.z + nest_camera_up_z});
  } else {
    if (camera) {
      camera->set_layer_shown(layers::nest, false);
      camera->set_layer_shown(layers::surface, true);
    }
    nest->set_position({p.x - nest_camera_back, nest->position().y, p.z});
  }
  if (mover) mover->prepare_mover();
  nest->set_active(true);
}

}  // namespace fm
