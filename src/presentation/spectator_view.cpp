#include "presentation/spectator_view.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "player/player_brain.h"
#include "player/player_movement.h"
#include "presentation/camera_manager.h"
#include "presentation/free_camera.h"

namespace fm {

FM_COMPONENT(SpectatorView) {
  type.field("spectator", &SpectatorView::spectator)
      .field("camera_manager", &SpectatorView::camera_manager)
      .operation("toggle", &SpectatorView::toggle)
      .operation("back_to_player", &SpectatorView::back_to_player);
}

namespace {
void hold_player(Camera_Manager* manager, bool held) {
  Player_Brain* player = manager ? manager->player.get() : nullptr;
  if (Player_Movement* movement = player ? player->mover.get() : nullptr) movement->enabled = !held;
}
}  // namespace

bool SpectatorView::is_spectating() const { return spectator && spectator->object().is_active_self(); }

void SpectatorView::tick() {
  const Input& input = scene().system<Input>();
  if (input.key_pressed(Key::v))
    toggle();
  else if (input.key_pressed(Key::home) && is_spectating())
    back_to_player();
}

void SpectatorView::toggle() {
  if (is_spectating()) {
    back_to_player();
    return;
  }
  FreeCamera* free = spectator.get();
  if (!free) return;
  Camera_Manager* manager = camera_manager.get();
  Object* current = manager ? manager->get_current_camer() : nullptr;
  player_camera_ = current;
  if (current) {
    free->take_pose_of(*current);
    current->set_active(false);
  }
  free->object().set_active(true);
  hold_player(manager, true);
}

void SpectatorView::back_to_player() {
  if (FreeCamera* free = spectator.get()) free->object().set_active(false);
  Camera_Manager* manager = camera_manager.get();
  Object* back = player_camera_.get();
  if (!back && manager) back = manager->camera1.get();
  if (back) back->set_active(true);
  player_camera_.reset();
  hold_player(manager, false);
}

}  // namespace fm
