#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/key.h"

namespace fm {

class Camera_Manager;
class FreeCamera;

// The spectator's free camera, toggled with its key (V): it starts where
// the player's camera is, and the same key or Home brings the view back
// to the player's ant. While the spectator flies, the ant stands still.
class SpectatorView : public Component {
 public:
  Ref<FreeCamera> spectator;
  Ref<Camera_Manager> camera_manager;

  void tick() override;
  void toggle();
  void back_to_player();
  bool is_spectating() const;

 private:
  Ref<Object> player_camera_;  // the camera shown before spectating
};

}  // namespace fm
