#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "colony/heading.h"
#include "platform/core/ref.h"
#include "platform/physics/ray_hit.h"

namespace fm {

class AntColony;
class Animator_Object;
class Ant_Brain;
class ModelRenderer;
class NavAgent;
class Object;
class Terrain;

// The physical side of an ant's states: walking on the terrain or through
// the nest, turning onto the ground, fighting, carrying, laying eggs and
// dropping markers. A plain object owned by the brain. Each operation is
// called once per frame by the state that needs it and advances a small
// step counter; the brain reads `walked`, `is_at_destiantion` and
// `enemy_is_defeted` to know when a state is done.
class AntCore {
 public:
  // Ants and destinations at or below this z are in the nest region and
  // travel on the navigation mesh; above it they walk straight.
  static constexpr float nest_region_z = 29.0f;
  // An ant steps onto the navigation mesh only where it is this close, so
  // joining it is never a visible jump.
  static constexpr float join_distance = 0.5f;
  // A trip that has not brought the ant this much closer in `stall_time`
  // seconds is given up.
  static constexpr float stall_distance = 0.5f;
  static constexpr float stall_time = 10.0f;
  // A trip over the surface ends this far from its destination, measured
  // on the flat, whatever distance was asked for.
  static constexpr float surface_arrival = 4.0f;
  // An ant walking the surface moves its colliders once it has walked this
  // far from where they are: its senses notice a marker or an apple at most
  // this much late, and the physics hears of one step in six.
  static constexpr float collider_lag = 0.5f;

  AntCore(Ref<NavAgent> agent, Ref<Animator_Object> animator_object, Ref<Terrain> terrain_ref, Object& ant_object,
          Ref<AntColony> colony_ref, Object* render_obj);
  virtual ~AntCore() = default;
  AntCore(const AntCore&) = delete;
  AntCore& operator=(const AntCore&) = delete;

  Ref<NavAgent> nav_agent;
  Ref<Animator_Object> animator;
  Ref<Terrain> terrain;
  Ref<Object> ant;
  Ref<AntColony> colony;
  Ref<Ant_Brain> ant_brain;
  Ref<ModelRenderer> renderer;  // the render object's; tells whether the ant is on screen
  glm::vec3 nest_pos{0.0f};     // centre of the forager walk area: the recorded entrance
  int state_walk_around = 0;    // 0 choose a destination, 1 walking
  glm::vec3 current_destination{0.0f};
  float v = 4.0f;  // walking speed on the terrain, m/s
  float timeCount = 0.0f;
  int state_naviagte = 0;  // 0 start, 1 travelling
  int state_attack = 0;    // 0 approach, 1 engaged
  float beat_timer = 4.0f;
  std::optional<RayHit> hit;  // last ground ray hit
  std::string animate_attack_string = "attack";
  float Minx = 0.0f, Maxx = 1000.0f;
  float Miny = 0.0f, Maxy = 1000.0f;
  glm::quat lookRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The flags sit together, packed into one word.
  bool walked = false;
  bool is_at_destiantion = false;
  // Set with `is_at_destiantion` when a trip ended without getting there
  // (no way to the destination, or no progress); the queue goes on.
  bool travel_failed = false;
  bool enemy_is_defeted = false;
  bool enemy_is_not_in_range = false;

  void update_area_boundary_params();
  void perfom_stop();
  void perfom_walk();
  glm::vec3 selct_random_dest();
  void update_roation(glm::vec3 direct);
  glm::vec3 GetTerrainNormal() const;
  void navigate_to_postion(glm::vec3 pos, float min_dist);
  void navigate_to_postion_without_nav_agent(glm::vec3 pos_dest, float min_dist);
  void movement_to_on_terrain(glm::vec3 pos_dest);
  virtual void perform_attack(Object* enemy);
  void perfom_grab();
  void perfom_eat();
  void take_object(Object* obj, Object* trans);
  void release_object(Object* obj);
  void lay_eeg(Object* egg_template, Object* abdomen);
  void set_pheromon(Object* pheromon, glm::vec3 pos, Object* pointer, float life_time);
  void set_pheromon_to_enemy(Object* pheromon, Object* pointer, float life_time);
  // Around the brain's frame: an ant that took no straight step this frame
  // brings its colliders to where it is.
  void begin_frame() { walked_this_frame_ = false; }
  void end_frame();

 protected:
  float frame_time() const;
  glm::vec3 release_place(const Object& piece) const;
  void animate(const char* action);
  float terrain_height(glm::vec3 world_position) const;
  void straight_step(glm::vec3 dest);
  bool is_visible() const;
  void place_marker(Object* pheromon, Object* pointer);
  void strike(Object& enemy, float distance);
  void walk_towards_the_mesh(glm::vec3 pos);

 private:
  bool in_nest_region() const;
  glm::vec3 ground_under(glm::vec3 step) const;
  void start_trip();
  bool stalled();
  void fail_trip(const char* why);
  bool join_mesh();
  bool steer_agent(glm::vec3 pos);
  std::optional<glm::vec3> agent_goal(glm::vec3 pos) const;
  bool may_lag_colliders(glm::vec3 next) const;
  void pace_colliders(glm::vec3 next);

  bool has_trip_goal_ = false;  // packs with the flags above
  bool walked_this_frame_ = false;
  bool lags_far_from_player_ = false;
  Heading heading_;
  glm::vec3 trip_target_{0.0f};  // where the trip was asked to go
  float closest_ = 0.0f;         // the trip's nearest approach to its target so far
  double progress_time_ = 0.0;
  glm::vec3 colliders_at_{0.0f};  // where the physics last heard the ant was
};

}  // namespace fm
