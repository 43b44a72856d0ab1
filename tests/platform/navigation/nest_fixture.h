#pragma once
// A small nest, made in code: the surface round the entrance (z >= 30), a
// ramp down from the mouth, chamber A, a bent tunnel, chamber B; and a cave
// with a third chamber that can be attached below B.
#include <string>

#include "platform/core/scene.h"
#include "platform/navigation/navigation_link.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/mesh_collider.h"
#include "platform/terrain/terrain.h"
#include "platform/terrain/terrain_collider.h"

namespace fm::testing {

struct NestFixture {
  // Places to walk between.
  static constexpr glm::vec3 surface{20, 0, 36};
  static constexpr glm::vec3 mouth{20, 0, 30};  // where the ramp meets the surface
  static constexpr glm::vec3 chamber_a{20, -2, 20};
  static constexpr glm::vec3 chamber_b{34, -2, 4};
  static constexpr glm::vec3 chamber_c{34, -2, -10};
  static constexpr glm::vec3 island{62, -2, 2};  // walkable, joined to nothing

  // A level quad tagged as nest floor; `y0`/`y1` at its low and high z ends.
  static Object& floor(Scene& scene, const std::string& name, float x0, float x1, float z0, float z1, float y0,
                       float y1, Object* parent = nullptr) {
    Object& o = scene.create(name, parent);
    o.tag = "environment";
    o.add_component<MeshCollider>().set_mesh({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z1}, {x0, y1, z1}},
                                             {0, 3, 2, 0, 2, 1});
    return o;
  }

  static NavigationSettings settings() {
    NavigationSettings s;
    s.cell_size = 0.2f;
    s.cell_height = 0.1f;
    s.tile_cells = 32;
    s.agent_radius = 0.3f;
    s.agent_height = 1.0f;
    s.terrain_radius = 12.0f;
    return s;
  }

  explicit NestFixture(Scene& scene) {
    navigation(scene).configure(settings());
    Object& ground = scene.create("Terrain");
    ground.tag = "terrain";
    ground.set_position({0, 0, 30});
    Terrain& t = ground.add_component<Terrain>();
    t.resolution = 41;
    t.terrain_size = {40, 6, 40};
    t.hill_height = 1.0f;
    t.hill_scale = 12.0f;
    t.entrance = {20, 0, 30};
    t.flat_radius = 9;
    t.flat_blend = 6;
    t.tree_count = 0;
    ground.add_component<TerrainCollider>();
    terrain_ = &t;

    floor(scene, "Mouth", 19, 21, 23.5f, 30.2f, -2, 0);  // about 17 degrees down into the hill
    floor(scene, "Chamber A", 16, 24, 16, 24, -2, -2);
    floor(scene, "Tunnel east", 23.5f, 35, 19, 21, -2, -2);
    floor(scene, "Tunnel south", 33, 35, 7.5f, 21, -2, -2);
    floor(scene, "Chamber B", 30, 38, 0, 8, -2, -2);
    floor(scene, "Island", 60, 64, 0, 4, -2, -2);
  }

  Terrain& terrain() { return *terrain_; }

  // The third chamber as a cave with its link, joined to B's south side.
  static Object& attach_cave(Scene& scene) {
    Object& cave = scene.create("Cave");
    cave.add_component<NavigationLink>();
    floor(scene, "Cave tunnel", 33, 35, -6.5f, 0.5f, -2, -2, &cave);
    floor(scene, "Chamber C", 30, 38, -14, -6, -2, -2, &cave);
    return cave;
  }

 private:
  Terrain* terrain_ = nullptr;
};

}  // namespace fm::testing
