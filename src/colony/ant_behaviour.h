#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Ant_Brain;
class Food_Source;
class Pheromon;

// Decides what a colony ant does. It never moves the ant: each handler
// answers one event (the queue ran dry, food or a marker or an enemy was
// touched, the player or a larva called) with a sequence of brain
// commands, usually after emptying the queue. The queen's and the insects'
// layers answer the same events differently.
class Ant_Behaviour : public Component {
 public:
  Ref<Ant_Brain> a;
  bool first_timer = false;        // set by the first idle decision
  bool look_for_pheromon = false;  // following a marker: reacts although busy
  Ref<Object> followed_source;     // the source of the trail being followed, for the health count

  virtual void init_ant_brain(Ant_Brain* brain);
  virtual void Idle();
  virtual void walk_around_in_nest();
  virtual void decide_to_change_caste();
  virtual void See_food(Food_Source* food_souce);
  virtual void see_dirt_piece(Object* dirt_pice);
  virtual void See_other_Ant(Object* other);
  virtual void Detect_pheromon(Pheromon* pheromon);
  virtual void Detect_enemy(Object* insect);
  virtual void Recive_Order_to_Partrol(float d);
  virtual void recive_order(const std::string& order);
  virtual void is_called_for_digging(Object* obj, Object* player_pos);
  virtual void call_to_feed(Object* obj);
  virtual void feed_player(Object* player);
  virtual void see_player(Object* player);
  virtual void follow_player(Object* player);
  virtual void guard_queen();
  virtual void lay_egg();
  virtual void check_health_params();
  void see_grub_place(Object* dirt_block);
  void got_to_new_pos(glm::vec3 pos);

 protected:
  // "Ignore when busy": true when the event should be dropped.
  bool ignores_while_busy() const;
  bool is_spoken_for(const Object& source) const;

 private:
  glm::vec3 digging_spot(glm::vec3 ahead) const;
};

}  // namespace fm
