#pragma once
#include "brood/carrying_object.h"
#include "colony/colony_world.h"
#include "player/player_brain.h"
#include "wildlife/insect_behaviour.h"
#include "wildlife/insect_body_part.h"
#include "wildlife/insect_brain.h"
#include "wildlife/insect_core.h"

namespace fm::testing {

// A living beetle as the game's content makes one: brain, decisions, a
// sense sphere, an agent, a carcass with carry points on either side and
// a leg as a body part. `carry_points` of them, 1 m apart along x.
struct Beetle {
  Object* body = nullptr;
  Insect_Brain* brain = nullptr;
  Carrying_Object* carcass = nullptr;

  static Beetle make(ColonyWorld& world, glm::vec3 at, int carry_points = 2) {
    Scene& scene = world.scene();
    Beetle b;
    b.body = &scene.create("Beetle");
    b.body->set_position(at);
    b.brain = &b.body->add_component<Insect_Brain>();
    b.brain->is_updating = true;
    b.brain->min_attack_dist = 2.5f;
    b.brain->update_params_time = 1.0f;
    b.brain->colony = world.colony;
    b.body->add_component<Insect_Behaviour>();
    b.body->add_component<Animator>();
    b.body->add_component<Animator_Object>();
    auto& sense = b.body->add_component<SphereCollider>();
    sense.is_trigger = true;
    sense.radius = 1.5f;
    b.body->add_component<NavAgent>();
    b.carcass = &b.body->add_component<Carrying_Object>();
    b.carcass->food_source_object = world.apple_piece;
    b.carcass->name = "Beetle";
    b.carcass->minimal_carrying_tigger_radius = 1.0f;
    for (int i = 0; i < carry_points; ++i) {
      Object& point = scene.create("Carry point", b.body);
      point.set_local_position({i % 2 ? 1.0f : -1.0f, 0.0f, 0.4f * static_cast<float>(i / 2)});
      b.carcass->carryier_transform.emplace_back(&point);
    }
    Object& leg = scene.create("Leg", b.body);
    leg.add_component<Insect_Body_Part>().insect_main_body = b.body;
    return b;
  }

  Insect_Core& core() const { return *brain->insect_core(); }
};

// The player's ant as far as insects are concerned: something with a
// Player_Brain and a body that touches.
inline Object& make_player(Scene& scene, glm::vec3 at) {
  Object& player = scene.create("player");
  player.set_position(at);
  player.add_component<Player_Brain>();
  player.add_component<CapsuleCollider>();
  return player;
}

}  // namespace fm::testing
