#pragma once
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/animator.h"

// What every creature model is made with: the unit shapes of
// render/mesh_data.h put in place, and the pose read from the animator.
namespace fm::model_shapes {

inline glm::mat4 place(glm::vec3 centre, glm::vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
  return glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), size);
}

// A unit cylinder or cone stretched from a to b.
inline glm::mat4 segment(glm::vec3 a, glm::vec3 b, float radius) {
  const glm::vec3 d = b - a;
  const float length = glm::length(d);
  if (length < 1e-6f) return place(a, glm::vec3(radius, 1e-4f, radius));
  return glm::translate(glm::mat4(1.0f), a) * glm::mat4_cast(glm::rotation(glm::vec3(0, 1, 0), d / length)) *
         glm::scale(glm::mat4(1.0f), glm::vec3(radius, length, radius));
}

// What a pose reads from the animator, all eased 0..1 weights.
struct Pose {
  float phase = 0.0f;  // strides
  float age = 0.0f;    // seconds
  float moving = 0.0f, turn_left = 0.0f, turn_right = 0.0f, eat = 0.0f, attack = 0.0f, attack0 = 0.0f, hit = 0.0f,
        die = 0.0f, launch = 0.0f, fly = 0.0f, attack_time = 0.0f, hit_time = 0.0f;
};

inline Pose read_pose(const Animator* a) {
  Pose p;
  if (!a) return p;
  p.phase = a->gait_phase();
  p.age = a->age();
  p.moving = std::max(a->weight("walk"), a->weight("run"));
  p.turn_left = a->weight("turnleft");
  p.turn_right = a->weight("turnright");
  p.eat = a->weight("eat");
  p.attack = a->weight("attack");
  p.attack0 = a->weight("attack0");
  p.hit = a->weight("hit");
  p.die = a->weight("die");
  p.launch = a->weight("launch");
  p.fly = std::max(a->weight("fly"), a->weight("fly2"));
  p.attack_time = std::min(a->time_since_set("attack"), a->time_since_set("attack0"));
  p.hit_time = a->time_since_set("hit");
  return p;
}

}  // namespace fm::model_shapes
