#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Animator_Object;
class Insect_Brain;
class NavAgent;
class Terrain;

// A dead insect's body that colony ants carry home together: each ant that
// touches it joins at a carry point, and the body moves to the nest
// entrance at 0.2 m/s for each carrier: on its own navigation agent where
// the mesh is, straight over the terrain where it is not. There it becomes
// a food source.
class Carrying_Object : public Component {
 public:
  Ref<Insect_Brain> insect_brain;  // found at creation
  Ref<NavAgent> nav_agent;         // found at creation
  Ref<Object> food_source_object;  // food-piece template of the source it becomes
  std::string name = "Insect";
  float minimal_carrying_tigger_radius = 1.0f;
  bool is_carring = false;  // a carcass that can be carried
  glm::vec3 current_destination{0.0f};
  std::vector<Ref<Object>> carryier_ant;        // in order of joining
  std::vector<Ref<Object>> carryier_transform;  // carry points, one per slot
  Ref<Animator_Object> animator;
  float speed = 3.0f;  // m/s, recomputed while carried
  bool is_in_nest = false;

  void on_create() override;
  // The insect's death turns it into a carcass.
  void became_food_source();
  // Makes `ant` a carrier 4 s after it touched the body.
  Routine stick_ant_to_body(Object* ant, glm::vec3 position);
  // Starts the join, once per ant: an ant that is joining or carrying
  // already is not taken twice.
  void ant_for_carrying_approches(Object* ant, glm::vec3 position);
  bool has_carrier(const Object* ant) const;
  // Where the carriers see the body heading next.
  glm::vec3 steering_point() const;
  void tick() override;

  static constexpr float speed_per_carrier = 0.2f;    // m/s
  static constexpr float conversion_distance = 5.0f;  // m from the destination

 private:
  void become_food_source_at_destination();
  Routine touch_anew();
  void carry_towards_destination();
  bool travels_on_mesh(NavAgent& agent);
  void step_straight();
  void probe_ground(glm::vec3& ground_point);
  void place_carriers(glm::vec3 ground_point);
  void let_go_of_idle_carriers();
  Terrain* ground_terrain();

  std::vector<Ref<Object>> joining_;  // touched, not yet stuck
  Ref<Terrain> terrain_;
};

}  // namespace fm
