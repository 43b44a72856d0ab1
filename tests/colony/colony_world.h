#pragma once
#include <vector>

#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "brood/pheromon.h"
#include "colony/animator_object.h"
#include "colony/ant_behaviour.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "colony/ant_core.h"
#include "platform/animation/animator.h"
#include "platform/core/scene.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"
#include "support/test_world.h"

namespace fm::testing {

// A flat stretch of surface (z from 30 to 630, ground at y 0) with a colony
// whose entrance and food chamber lie on it, and templates for a worker,
// an apple with its piece and a trail marker. Everything here walks
// straight over the terrain; nothing needs the navigation mesh.
class ColonyWorld {
 public:
  static constexpr glm::vec3 entrance{100.0f, 0.0f, 100.0f};
  static constexpr glm::vec3 food_chamber_position{300.0f, 0.0f, 100.0f};

  // Without `flat_surface` the caller builds the ground; ants find the
  // scene's terrain when they are created.
  explicit ColonyWorld(float frame_time = 0.05f, uint64_t seed = 1, bool flat_surface = true)
      : world_(frame_time, seed) {
    Scene& scene = world_.scene();
    if (flat_surface) {
      Object& ground = scene.create("Terrain");
      ground.tag = "terrain";
      ground.set_position({0.0f, 0.0f, 30.0f});
      terrain = &ground.add_component<Terrain>();
      terrain->terrain_size = {600.0f, 10.0f, 600.0f};
      terrain->set_heights(std::vector<float>(4, 0.0f), 2);
      ground.add_component<TerrainCollider>();
    }

    Object& colony_object = scene.create("Colony");
    colony = &colony_object.add_component<AntColony>();
    colony->nest_entrance = scene.create("Entrance", &colony_object);
    colony->nest_entrance->set_position(entrance);
    colony->food_chamber = scene.create("Food chamber", &colony_object);
    colony->food_chamber->set_position(food_chamber_position);
    colony->nest_pos = entrance;
    colony->nest_entrance_pos = entrance;
    colony->terrain_area_x = {-50.0f, 50.0f};
    colony->terrain_area_z = {-50.0f, 50.0f};
    make_templates();
  }

  Engine& engine() { return world_.engine(); }
  Scene& scene() { return world_.scene(); }
  void frames(int count) { world_.frames(count); }
  // Runs frames until `done` or `seconds` of game time have passed; true if done.
  template <class Done>
  bool run_until(Done done, float seconds) {
    const double end = scene().clock().time_precise() + seconds;
    while (scene().clock().time_precise() < end) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  // A working ant of the given caste at `position`, brain switched on.
  Ant_Brain& spawn_ant(glm::vec3 position, int caste = caste_forager) {
    Object& ant = scene().instantiate(*worker, position, glm::quat(1, 0, 0, 0));
    auto& brain = *ant.get_component<Ant_Brain>();
    brain.set_caste(caste);
    brain.is_updating = true;
    return brain;
  }

  Object& spawn_apple(glm::vec3 position) { return scene().instantiate(*apple, position, glm::quat(1, 0, 0, 0)); }

  Terrain* terrain = nullptr;
  AntColony* colony = nullptr;
  Object* worker = nullptr;
  Object* apple = nullptr;
  Object* apple_piece = nullptr;
  Object* trail = nullptr;

 private:
  void make_templates() {
    TemplateLibrary& templates = engine().templates();
    trail = &templates.create("trail");
    trail->set_layer(8);
    trail->add_component<Pheromon>();
    trail->add_component<SphereCollider>().is_trigger = true;

    apple_piece = &templates.create("Apple piece");
    auto& grabable = apple_piece->add_component<Grabable_Object>();
    grabable.is_food = true;
    grabable.piece_name = "Apple piece";
    apple_piece->add_component<BoxCollider>().size = glm::vec3(0.4f);
    apple_piece->add_component<RigidBody>();

    apple = &templates.create("Apple");
    apple->tag = "food_source";
    apple->add_component<Food_Source>().food_piece = apple_piece;
    apple->add_component<SphereCollider>().radius = 1.0f;

    worker = &templates.create("Ant");
    auto& brain = worker->add_component<Ant_Brain>();
    worker->add_component<Ant_Behaviour>();
    worker->add_component<Animator>();
    worker->add_component<Animator_Object>();
    worker->add_component<CapsuleCollider>();
    worker->add_component<NavAgent>();
    auto& sense = worker->add_component<SphereCollider>();
    sense.is_trigger = true;
    sense.radius = 2.0f;
    Object& mandibles = templates.create_child(*worker, "Mandibles");
    mandibles.set_local_position({0.0f, 0.2f, 0.6f});
    brain.mandidel_transform = mandibles;
    brain.colony = colony;
    if (terrain) brain.terrain = terrain;
    brain.pheromon = trail;
    brain.pheromon2 = trail;
  }

  TestWorld world_;
};

}  // namespace fm::testing
