#include "player/player_movement.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "colony/animator_object.h"
#include "platform/animation/animator.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/terrain/terrain.h"
#include "player/player_brain.h"

namespace fm {

namespace {
constexpr float fast_energy = 0.5f;  // at or above: fast walking
constexpr float walk_dead_zone = 0.1f;
constexpr float turn_factor = 30.0f;   // degrees per second per input unit per unit of speed
constexpr float high_impulse = 18.0f;  // at world z 26 and beyond
constexpr float low_impulse_below_z = 26.0f;
constexpr float ground_probe_length = 10.0f;
constexpr float back_on_terrain_margin = 2.0f;  // metres inside the terrain's edge
}  // namespace

FM_COMPONENT(Player_Movement) {
  type.field("speed", &Player_Movement::speed)
      .field("jumpSpeed", &Player_Movement::jumpSpeed)
      .field("gravity", &Player_Movement::gravity)
      .field("angular_speed", &Player_Movement::angular_speed)
      .field("is_stop", &Player_Movement::is_stop)
      .field("animator", &Player_Movement::animator)
      .field("Wings_queen", &Player_Movement::Wings_queen)
      .field("Wings_male", &Player_Movement::Wings_male)
      .field("is_flying", &Player_Movement::is_flying)
      .operation("fly_up", &Player_Movement::fly_up);
}

void Player_Movement::on_create() {
  controller = object().get_component<CharacterMover>();
  playerbrain = object().get_component<Player_Brain>();
}

void Player_Movement::on_destroy() {
  // The handler captures this, so it must not outlive the component; id 0 means none is
  // registered.
  if (handler_id_ != 0) scene().system<Input>().remove_joystick_handler(handler_id_);
}

// Also used when a stick callback drives MoveCharacter, so such a call advances by one physics
// step too.
float Player_Movement::step_time() const { return scene().clock().fixed_delta_time(); }

void Player_Movement::fixed_tick() {
  // Without a brain the ant counts as tired and walks slowly; energy of exactly 0.5 is still fast.
  const bool fast = playerbrain && playerbrain->enegy_level >= fast_energy;
  speed = fast ? 5.5f : 3.5f;
  if (Animator_Object* a = animator.get()) a->is_run = fast;

  Input& input = scene().system<Input>();
  if (axesInputType == AxesInputType::BindAxes) {
    if (!binded) {
      handler_id_ = input.add_joystick_handler(
          "Joystick", [this](float x, float y, TouchPhase phase) { BindPlayerAxes(x, y, phase); });
      binded = true;
    }
    return;
  }
  // On leaving BindAxes the handler is removed and its id cleared, so on_destroy does not remove
  // it again. Polling resumes on the next tick.
  if (binded) {
    input.remove_joystick_handler(handler_id_);
    handler_id_ = 0;
    binded = false;
    return;
  }
  if (axesInputType != AxesInputType::GetAxis) return;

  const glm::vec2 stick = input.joystick("Joystick");
  float vertical = stick.y;
  float horizontal = stick.x;
  if (stick.x == 0.0f && stick.y == 0.0f) {
    vertical = input.axis("Vertical");
    horizontal = input.axis("Horizontal");
  }
  // The lock skips gravity along with steering, so a locked ant hangs where it is; only the tilt
  // continues.
  if (!is_stop) MoveCharacter(vertical, horizontal);
  CharacterFaceRelativeToSurface();
}

void Player_Movement::MoveCharacter(float vertical, float horizontal) {
  CharacterMover* mover = controller.get();
  const bool grounded = mover && mover->is_grounded();
  // Resting on something that is no ground (a piece put down against the
  // ant, a steep bank) is not a fall: the player keeps the keys.
  const bool supported = mover && mover->is_supported();
  const float dt = step_time();
  if (grounded || is_flying || supported) {
    const bool steering = std::abs(horizontal) >= walk_dead_zone || std::abs(vertical) >= walk_dead_zone;
    if (Animator_Object* a = animator.get()) a->animate_string = steering && (grounded || !is_flying) ? "walk" : "idle";
    moveDirection = walk_direction(vertical, grounded) * speed;
    if (scene().system<Input>().button("Jump") || fly_up_ok) {
      moveDirection.y = object().position().z < low_impulse_below_z ? jumpSpeed : high_impulse;
    }
    object().rotate_local({0.0f, dt * horizontal * speed * turn_factor, 0.0f});
  }
  drive_wings(grounded);
  gravity = is_flying && !grounded ? 200.0f : 20.0f;
  moveDirection.y -= gravity * dt;
  if (!mover) return;
  mover->move(moveDirection * dt);
  if (!mover->is_over_ground()) come_back_to_ground();
}

// With no ground anywhere under it (a save made while it fell off the
// world, a push through a floor) the ant would fall for the rest of the
// game: it goes back onto the nearest ground of the surface.
void Player_Movement::come_back_to_ground() {
  const Terrain* terrain = scene().find_component<Terrain>();
  glm::vec3 place = playerbrain ? playerbrain->start_trafo : object().position();
  if (terrain && !terrain->empty()) {
    const glm::vec3 low = terrain->origin() + back_on_terrain_margin;
    const glm::vec3 high = terrain->origin() + terrain->size() - back_on_terrain_margin;
    place = object().position();
    place.x = std::clamp(place.x, low.x, std::max(low.x, high.x));
    place.z = std::clamp(place.z, low.z, std::max(low.z, high.z));
    place.y = terrain->height_at(place);
  }
  object().set_position(place);
  moveDirection = glm::vec3(0.0f);
  event_log(scene()).post("player came back to the ground", place_text(place));
}

// On the ground the body lies on the slope, so its forward axis points up
// a ramp; a walk along it would ask the mover to rise, and a rising mover
// does not keep to the ground: the ant would leave the ramp at every step
// and steer only when it landed. The mover turns a level walk along
// walkable slopes itself.
glm::vec3 Player_Movement::walk_direction(float vertical, bool grounded) const {
  const glm::vec3 along = object().transform_direction({0.0f, 0.0f, vertical});
  if (!grounded || is_flying) return along;
  const glm::vec3 level{along.x, 0.0f, along.z};
  const float length = glm::length(level);
  return length > 1e-4f ? level * (std::abs(vertical) / length) : along;
}

void Player_Movement::drive_wings(bool grounded) {
  // The wings of the body shown: a hidden body keeps its wings' own flag
  // set, so only their place in the shown hierarchy tells.
  Object* wings = Wings_queen && Wings_queen->is_active_in_hierarchy() ? Wings_queen.get() : nullptr;
  if (!wings && Wings_male && Wings_male->is_active_in_hierarchy()) wings = Wings_male.get();
  if (!wings) return;
  Animator* controller_of_wings = wings->get_component<Animator>();
  if (!controller_of_wings) return;
  const bool beating = controller_of_wings->get_bool("fly");
  controller_of_wings->set_bool(grounded ? "idle" : "fly", true);
  controller_of_wings->set_bool(grounded ? "fly" : "idle", false);
  if (beating == !grounded) return;
  const Object* body = wings->parent();
  event_log(scene()).post(grounded ? "player's wings folded" : "player's wings beat", body ? body->name : wings->name);
}

void Player_Movement::BindPlayerAxes(float x, float y, TouchPhase) { MoveCharacter(x, y); }

void Player_Movement::GetPlayerAxes(float x, float y, TouchPhase) {
  if (axesInputType == AxesInputType::Broadcasting) MoveCharacter(x, y);
}

void Player_Movement::CharacterFaceRelativeToSurface() {
  surfaceNormal = {0.0f, 1.0f, 0.0f};
  // The ray follows the body's own down axis, so an ant on a slope finds that slope. With no hit,
  // or another tag, the normal stays world up and the ant rights itself.
  const glm::vec3 down = -object().up();
  if (auto found = physics(scene()).raycast(object().position(), down, ground_probe_length)) {
    hit = *found;
    const std::string& tag = found->collider->object().tag;
    if (tag == "environment" || tag == "terrain") surfaceNormal = found->normal;
  }
  forwardRelativeToSurfaceNormal = glm::cross(object().right(), surfaceNormal);
  // A right axis parallel to the normal gives a zero vector that cannot be normalized, so the old
  // rotation stays.
  if (glm::length(forwardRelativeToSurfaceNormal) < 1e-5f) return;
  const glm::quat target = look_rotation(glm::normalize(forwardRelativeToSurfaceNormal), surfaceNormal);
  // A step of 0.02 s at rate 10 covers a fifth of the remaining tilt; the clamp prevents
  // overshooting.
  const float t = std::clamp(step_time() * angular_speed, 0.0f, 1.0f);
  object().set_rotation(glm::normalize(glm::slerp(object().rotation(), target, t)));
}

void Player_Movement::fly_up() {
  is_flying = true;
  fly_up_ok = true;
  gravity = 100.0f;
  start_routine(stop_flying());
}

Routine Player_Movement::stop_flying() {
  co_await wait(0.5f);
  fly_up_ok = false;
}

}  // namespace fm
