#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "colony/ant_state.h"
#include "platform/core/component.h"
#include "platform/core/owned.h"
#include "platform/core/ref.h"

namespace fm {

class AntColony;
class AntCore;
class Animator_Object;
class Ant_Behaviour;
class CapsuleCollider;
class Carrying_Object;
class Food_Source;
class Info;
class NavAgent;
class Terrain;

// The brain of a computer-controlled ant: its needs, its timers and a queue
// of state codes. Each frame it runs the routine of the current state
// through its core; when the routine is done the next code is taken, and
// when the queue is empty the decision layer is asked for more. Commands
// only queue states: they never act at once (see the "commands" block).
class Ant_Brain : public Component {
 public:
  Ant_Brain();
  ~Ant_Brain() override;
  Ant_Brain(const Ant_Brain& other);

  Ref<NavAgent> nav_agent;        // found at creation
  Ref<CapsuleCollider> collider;  // found at creation
  Ref<Animator_Object> animator;  // from content, else found at creation
  float health_level = 1.0f;
  float enegy_level = 1.0f;
  float water_level = 1.0f;
  float power_level = 1.0f;
  float update_params_time = 10.0f;  // seconds between needs updates
  float min_attack_dist = 20.0f;
  float charge_time = 4.0f;
  float eat_time = 5.0f;
  float pheromon_time = 4.0f;  // seconds between trail markers
  float sleep_time = 4.0f;
  float idle_time = 0.0f;
  float cast_change_time = 5.0f;
  float release_time = 1.0f;
  float grab_object_time = 3.0f;
  float enegy_loss_per_intervall = 0.1f;
  float power_loss_per_intervall = 0.2f;
  Ref<Terrain> terrain;
  Ref<AntColony> colony;
  Ref<Object> pheromon;            // trail marker template
  Ref<Object> pheromon2;           // alarm marker template
  Ref<Object> egg;                 // egg template
  Ref<Object> mandidel_transform;  // carried objects are parented here
  Ref<Object> abdomen;             // where a laid egg appears
  Ref<Object> render_obj;          // its renderer tells whether the ant is on screen
  Ref<Object> player;
  int state = st_wait;
  int caste = caste_forager;
  std::vector<int> state_list;  // the queue; the first entry is next
  Ref<Object> current_object_in_mandibula;
  // The stored piece this ant reserved to feed `current_feed_target` with;
  // empty when it runs no feeding errand.
  Ref<Object> food_errand;
  glm::vec3 current_destination{0.0f};
  float timer = 0.1f;
  Ref<Object> current_destiantion_object;
  Ref<Object> current_food_source;
  Ref<Object> current_feed_target;
  Ref<Object> current_enemy;
  glm::vec3 current_center_pos{0.0f};
  float current_range = 0.0f;
  Owned<AntCore> ant_core;       // made at creation
  Ref<Ant_Behaviour> ant_brain;  // the decision layer, found at creation
  float pheromon_timer = 0.0f;
  float release_timer = 0.0f;
  float grab_object_timer = 0.0f;
  float cast_change_timer = 0.0f;
  float eat_timer = 0.0f;
  float minimal_distance_to_living_object = 16.0f;
  float sleep_timer = 0.0f;
  float naviagte_distance = 10.0f;
  int test = 0;
  float update_params_timer = 0.0f;
  Ref<Carrying_Object> carryer;
  int caste_vgl = 1;  // 1 routine, 10 after a command from the player or an event
  float egg_size = 1.0f;
  float egg_timer = 0.0f;
  float look_at_time = 3.0f;
  Ref<Info> msg_system;
  Ref<Object> look_at_object;
  Ref<Object> grub_object;
  std::vector<glm::vec3> destiantion_list;
  std::vector<float> navigate_dist_list;
  glm::vec3 base_offset{0.0f};
  float amount = 0.0f;
  // The flags sit together, packed into one word.
  bool is_pheromon_set = false;
  bool is_updating = false;  // nothing runs until whoever made the ant sets it
  bool is_At = false;
  bool is_following_player = false;
  bool charge_enegy_level_too = false;
  bool follow_loop = false;
  bool is_looking = false;

  // --- engine hooks -------------------------------------------------------
  void on_create() override;
  void tick() override;
  void on_trigger_enter(Collider& col) override;
  void on_collision_enter(const Collision& collision) override;

  // --- the queue ----------------------------------------------------------
  virtual void update_params();
  // Takes the next state; the argument is not used by colony ants.
  virtual void update_state(int st);
  virtual void recieve_damage(float damage);
  // Colony ants keep working at any health; insects override this.
  virtual void Die();
  void stop();
  void reset_brain();
  bool is_busy() const;
  void Idle();
  void reset_timer();
  glm::vec3 pick_nest_chamber(float radius = 0.0f);
  glm::vec3 pick_dest_in_area(float radius, glm::vec3 center_pos);
  void charge_enegy_level(float value);
  void charge_power_level(float value);
  void charge_health_level(float value);
  void decide_to_change_cast();

  // --- castes -------------------------------------------------------------
  void set_caste(int i);
  void set_caste(int i, bool isqueen);

  // --- commands: each queues one state -------------------------------------
  void wait(float wait_time);
  void walk_around();
  void go_to(glm::vec3 destiantion_object, float dist);
  void go_to_nest_chamber(int i);
  void go_to_living_object(Object* obj, float d);
  void go_to_living_object(Object* obj, float d, glm::vec3 offset);
  void eat_take_food(Food_Source* food_souce);
  void attack_enemy(Object* enemy);
  void grab_object(Object* obj);
  void release_mandibuale();
  void go_to_nest();
  void Look_at_point(glm::vec3 point, float dt);
  void start_pheromon_creater(float phero_timer);
  void stop_pheromon_creater();
  void feed(Object* obj);
  void partrol(float range);
  void charge(float value, bool engy);
  void Sleep(float duration);
  void turn_to(Object* other, float duration);
  void feed_other_ant(Object* destiantion_object, float d, glm::vec3 offset, float duartion);
  void grub(Object* grub_block, float duration);
  void lay_egg(float dt, float size);
  void get_grabbale_object(Object* obj);
  // --- commands that empty the queue first (the player's) -----------------
  void interrupt_turn_to(Object* other, float duration);
  void interuppt_and_go_to(Object* place);
  // --- commands that act at once or forward to the decision layer ----------
  void set_pheromon_to_enemy(Object* obj);
  void is_called_to_follow_player(Object* player_object);
  void is_called_to_feed_player(Object* player_object);
  void go_for_digging(Object* obj, Object* pos);
  void call_to_feed(Object* obj);
  void call_for_partrol(float range);
  void unfollow(Object* player_object);
  void pick_food_peace() {}
  void carrying_food_to_nest(Object* other);
  // Whether this ant is on its way to feed `hungry` with a stored piece.
  bool is_feeding(const Object& hungry) const;
  // A stored piece brought by a nest worker: the ant recovers as a charge
  // with energy does.
  void eat_stored_food();

 protected:
  float frame_time() const;
  // The state routines; each calls next() at most once per frame.
  void run_state();
  void common_tail();
  void next() { update_state(state); }
  // The creation steps, binding `decision_layer` as the ant's decisions.
  void create_with(Ant_Behaviour* decision_layer);
  void make_core();
  void find_world();
  void snap_to_navigation_mesh();

 private:
  void run_wait();
  void run_walk_around();
  void run_go_to();
  void run_go_to_living_object();
  void run_eat_at_source();
  void run_attack_enemy();
  void run_take_from_source();
  void run_release();
  void run_go_to_nest();
  void run_look_at();
  void run_feed();
  void run_patrol();
  void run_carry();
  void run_charge();
  void run_sleep();
  void run_turn_to();
  void run_feed_other_ant();
  void run_grub();
  void run_lay_egg();
  void run_take_object();
  void animate(const char* action);
  void face_own_forward();
  // What the mandibles really hold (not what a queued pick-up will take).
  Object* held_object() const;
  bool is_stored_food(const Object& piece) const;
  void put_down(Object& piece);
  // An errand cut short gives its piece back to the store.
  void end_food_errand();
  void consume_for(Object& hungry, Object& piece);
  void warn_once(const char* what);

  // One byte for both: it fills the word of the flags above.
  bool needs_snap_ : 1 = false;
  bool warned_ : 1 = false;
};

}  // namespace fm
