#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Player_Brain;

// Switches between the three cameras: the surface camera that follows the
// player's ant, a second player camera, and the nest camera. Chooses the
// follow offset for the player's body and shows or hides the pheromone
// markers in the camera shown.
class Camera_Manager : public Component {
 public:
  Ref<Object> camera1;      // surface camera, with a CameraFollow
  Ref<Object> camera2;      // second player camera
  Ref<Object> camera_nest;  // nest camera
  Ref<Player_Brain> player;
  glm::vec3 camer_offest_normanl{0.0f};  // worker and male; taken from camera1 at creation
  glm::vec3 camer_offest_queen{0.0f};    // queen bodies; built at creation
  glm::vec3 camera_nest_start{0.0f};
  bool show_pheromons = false;

  void on_create() override;
  void change_camera();
  // The surface camera if shown, else the second if shown, else null.
  Object* get_current_camer() const;
  void show_pheromon();
  void set_nest_camera();
  // Follow offset for a body variant (Player_Brain::current_chracter).
  glm::vec3 offset_for_body(int body) const;
};

}  // namespace fm
