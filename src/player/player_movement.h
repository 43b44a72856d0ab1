#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/physics/ray_hit.h"

namespace fm {

class Animator_Object;
class CharacterMover;
class Player_Brain;

// How steering input reaches the player's ant.
enum class AxesInputType : uint8_t {
  GetAxis = 0,      // the physics tick polls the on-screen stick, then the keys
  BindAxes = 1,     // the stick calls BindPlayerAxes every frame
  Broadcasting = 2  // the stick's value arrives through GetPlayerAxes
};

// Moves the ant the player controls, once per physics tick: forward and
// back along its own forward axis, turning about its own up axis, gravity,
// the jump and flight impulse, the wings of the winged bodies, and the tilt
// that keeps the body's up axis on the ground normal.
class Player_Movement : public Component {
 public:
  float speed = 6.0f;             // units per second; each tick sets 5.5 or 3.5
  float jumpSpeed = 8.0f;         // impulse below world z 26
  float gravity = 20.0f;          // units/s²
  glm::vec3 moveDirection{0.0f};  // world velocity; x and z carry on while airborne
  RayHit hit;
  glm::vec3 surfaceNormal{0.0f, 1.0f, 0.0f};
  glm::vec3 forwardRelativeToSurfaceNormal{0.0f, 0.0f, 1.0f};
  float angular_speed = 10.0f;  // tilt rate per second
  bool is_stop = false;         // the action lock: no move at all while set
  Ref<Animator_Object> animator;
  Ref<Object> Wings_queen;
  Ref<Object> Wings_male;
  AxesInputType axesInputType = AxesInputType::GetAxis;
  bool binded = false;
  Ref<CharacterMover> controller;
  Ref<Player_Brain> playerbrain;
  bool is_flying = false;  // from the first flight on, for good
  bool fly_up_ok = false;  // the 0.5 s of a flight impulse

  void on_create() override;
  void fixed_tick() override;
  void on_destroy() override;

  void MoveCharacter(float vertical, float horizontal);
  void BindPlayerAxes(float x, float y, TouchPhase tPhase);
  void GetPlayerAxes(float x, float y, TouchPhase tPhase);
  void CharacterFaceRelativeToSurface();
  void fly_up();
  Routine stop_flying();

 private:
  float step_time() const;
  glm::vec3 walk_direction(float vertical, bool grounded) const;
  void come_back_to_ground();
  void drive_wings(bool grounded);
  int handler_id_ = 0;
};

}  // namespace fm
