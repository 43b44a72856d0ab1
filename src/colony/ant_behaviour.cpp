#include "colony/ant_behaviour.h"

#include <glm/geometric.hpp>

#include "brood/carrying_object.h"
#include "brood/food_source.h"
#include "brood/grabable_object.h"
#include "brood/pheromon.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_world.h"

namespace fm {

FM_COMPONENT(Ant_Behaviour) {
  type.field("first_timer", &Ant_Behaviour::first_timer).field("look_for_pheromon", &Ant_Behaviour::look_for_pheromon);
}

namespace {
glm::vec3 position_of(const Ref<Object>& object, glm::vec3 fallback = glm::vec3(0.0f)) {
  return object ? object->position() : fallback;
}
}  // namespace

void Ant_Behaviour::init_ant_brain(Ant_Brain* brain) { a = brain; }

bool Ant_Behaviour::ignores_while_busy() const { return a->is_busy() && !look_for_pheromon; }

void Ant_Behaviour::Idle() {
  Ant_Brain& brain = *a;
  // Asked with nothing queued: a follow still on has ended short of its
  // source, and the follower no longer counts as one of its takers.
  if (brain.state_list.empty()) followed_source.reset();
  if (brain.caste != brain.caste_vgl || !first_timer) {
    brain.walk_around();
    first_timer = true;
    return;
  }
  // Each sleep that a later draw replaces is still stopped, as the repeated
  // decision would; the loop ends on the first draw above 0.9.
  Random& random = scene().random();
  bool slept = false;
  while (random.range(0.0f, 1.0f) <= 0.9f) {
    brain.stop();
    brain.Sleep(random.range(30.0f, 60.0f));
    brain.timer = 0.3f;
    slept = true;
  }
  brain.walk_around();
  // The brain's own idle step, which each repetition would have run after
  // this decision, picks the nest worker's next chamber point.
  if (slept && brain.caste == 1) brain.current_destination = brain.pick_nest_chamber();
}

void Ant_Behaviour::walk_around_in_nest() {
  a->go_to(a->pick_nest_chamber(), 5.0f);
  a->Idle();
}

void Ant_Behaviour::decide_to_change_caste() {}

// A trail's follower keeps to its trail: another source on the way does
// not turn it, and its own source takes it whenever it touches it, tired
// and on its way to rest or not.
void Ant_Behaviour::See_food(Food_Source* food_souce) {
  if (!food_souce) return;
  Ant_Brain& brain = *a;
  const bool trail_end = followed_source.get() == &food_souce->object() && !brain.carryer;
  if (followed_source && !trail_end && look_for_pheromon) return;
  if (!trail_end && ignores_while_busy()) return;
  if (followed_source) {
    if (followed_source.get() == &food_souce->object())
      event_log(scene()).post("trail follow ate", food_souce->object().name);
    followed_source.reset();
  }
  AntColony* colony = brain.colony.get();
  look_for_pheromon = false;
  brain.stop();
  brain.go_to(food_souce->object().position(), 10.0f);
  brain.eat_take_food(food_souce);
  brain.start_pheromon_creater(40.0f);
  brain.current_destiantion_object = &food_souce->object();
  brain.go_to(colony ? position_of(colony->food_chamber) : brain.object().position(), 10.0f);
  brain.stop_pheromon_creater();
  brain.release_mandibuale();
  brain.go_to(colony ? colony->nest_entrance_pos : brain.object().position(), 10.0f);
  brain.Idle();
}

void Ant_Behaviour::see_dirt_piece(Object* dirt_pice) {
  Ant_Brain& brain = *a;
  if (brain.is_busy() && brain.state != st_sleep) return;
  brain.caste_vgl = 10;
  brain.reset_brain();
  brain.stop();
  brain.get_grabbale_object(dirt_pice);
  AntColony* colony = brain.colony.get();
  brain.go_to(colony ? position_of(colony->nest_entrance, colony->nest_entrance_pos) : brain.object().position(),
              10.0f);
  brain.release_mandibuale();
}

void Ant_Behaviour::See_other_Ant(Object* other) {
  if (a->is_busy()) return;
  a->reset_brain();
  a->Look_at_point(other ? other->position() : glm::vec3(0.0f), 3.0f);
  a->Idle();
}

void Ant_Behaviour::Detect_pheromon(Pheromon* pheromon) {
  if (!pheromon || ignores_while_busy()) return;
  Ant_Brain& brain = *a;
  if (Object* source = pheromon->targetObject.get()) {
    // Every trail runs through the tunnel; an ant on its way along one keeps
    // to it rather than turning at each marker of another.
    if (followed_source && followed_source.get() != source && look_for_pheromon) return;
    if (followed_source.get() != source && is_spoken_for(*source)) return;
    // Markers along one trail all point at one source: one follow.
    if (followed_source.get() != source) event_log(scene()).post("trail followed", source->name);
    followed_source = source;
    brain.stop();
    brain.naviagte_distance = 0.6f;
    look_for_pheromon = true;
    brain.go_to(pheromon->get_pointer_pos(), 1.0f);
  } else if (pheromon->pointer_direction != glm::vec3(0.0f)) {
    brain.stop();
    brain.naviagte_distance = 1.0f;
    brain.go_to(pheromon->object().position(), 1.0f);
    brain.go_to(brain.object().position() + pheromon->pointer_direction * 5.0f, 1.0f);
    look_for_pheromon = true;
  } else if (const glm::vec3 point = pheromon->pointer_static; glm::dot(point, point) >= 1e-10f) {
    // The player's marker to a place it recorded: the ant goes there and
    // looks about from there on.
    brain.stop();
    brain.naviagte_distance = 1.0f;
    brain.go_to(point, 1.0f);
    look_for_pheromon = true;
    event_log(scene()).post("marker followed", brain.object().name + " to " + place_text(point));
  }
}

// A trail recruits no more followers than its source has pieces left: the
// rest would find it eaten. A marker of a source spoken for is passed by.
bool Ant_Behaviour::is_spoken_for(const Object& source) const {
  const Food_Source* food = source.get_component<Food_Source>();
  const AntColony* colony = a->colony.get();
  if (!food || !colony) return false;
  int followers = 0;
  for (const Ref<Ant_Brain>& ant : colony->fouragier_ant) {
    const Ant_Behaviour* other = ant ? ant->ant_brain.get() : nullptr;
    if (other && other->followed_source.get() == &source) ++followers;
  }
  return followers >= food->pieces_left();
}

void Ant_Behaviour::Detect_enemy(Object* insect) {
  if (ignores_while_busy()) return;
  look_for_pheromon = false;
  a->set_pheromon_to_enemy(insect);
  a->stop();
  a->attack_enemy(insect);
  a->Idle();
}

void Ant_Behaviour::Recive_Order_to_Partrol(float d) {
  a->stop();
  a->partrol(d);
  a->Idle();
}

void Ant_Behaviour::recive_order(const std::string&) {}

void Ant_Behaviour::see_grub_place(Object* dirt_block) {
  Ant_Brain& brain = *a;
  brain.caste_vgl = 10;
  brain.reset_brain();
  brain.stop();
  brain.grub(dirt_block, 5.0f);
  brain.naviagte_distance = 5.0f;
  AntColony* colony = brain.colony.get();
  brain.go_to(colony ? colony->nest_entrance_pos : brain.object().position(), 5.0f);
  brain.release_mandibuale();
  brain.Idle();
  look_for_pheromon = false;
  brain.is_looking = false;
}

// The spot 4 m ahead of a digging player lies in the wall or behind it: the
// called ant goes as near to it as the nest lets it, which is at the wall.
glm::vec3 Ant_Behaviour::digging_spot(glm::vec3 ahead) const {
  std::vector<glm::vec3> way;
  const PathStatus status = navigation(*a->object().scene()).find_path(a->object().position(), ahead, &way, 4.0f);
  return status == PathStatus::partial && !way.empty() ? way.back() : ahead;
}

void Ant_Behaviour::is_called_for_digging(Object*, Object* player_pos) {
  Ant_Brain& brain = *a;
  brain.caste_vgl = 10;
  brain.reset_brain();
  brain.stop();
  brain.naviagte_distance = 0.3f;
  if (player_pos) {
    const glm::vec3 ahead = player_pos->position() + player_pos->forward() * 4.0f;
    const glm::vec3 spot = digging_spot(ahead);
    // Stopped short of the wall, the ant would never touch it.
    brain.go_to(spot, spot == ahead ? 1.4f : 0.3f);
  }
  brain.is_looking = true;
}

void Ant_Behaviour::got_to_new_pos(glm::vec3 pos) {
  a->reset_brain();
  a->go_to(pos, 5.0f);
}

// The called ant walks to a free stored piece, picks it up, carries it to
// the hungry one and feeds it; the piece is reserved for the errand.
void Ant_Behaviour::call_to_feed(Object* obj) {
  Ant_Brain& brain = *a;
  AntColony* colony = brain.colony.get();
  Object* piece = colony && obj ? colony->find_usable_food_near(obj->position()) : nullptr;
  if (!piece) {
    brain.Idle();
    return;
  }
  // An ant that once followed a trail would turn at the first marker on its
  // way, the errand cut short, and be called back by the same hungry mouth.
  look_for_pheromon = false;
  followed_source.reset();
  brain.caste_vgl = 10;
  brain.reset_brain();
  brain.stop();
  piece->get_component<Grabable_Object>()->is_reservated = true;
  brain.food_errand = piece;
  brain.go_to(piece->position(), 3.1f);
  brain.get_grabbale_object(piece);
  // A larva lies still; an ant may walk off while the food comes.
  if (obj->get_component<Ant_Brain>()) {
    brain.go_to_living_object(obj, 3.1f);
  } else {
    brain.go_to(obj->position(), 3.1f);
  }
  brain.feed(obj);
  brain.Idle();
}

void Ant_Behaviour::feed_player(Object* player) {
  Ant_Brain& brain = *a;
  brain.caste_vgl = 10;
  brain.reset_brain();
  brain.follow_loop = false;
  brain.feed_other_ant(player, 3.0f, player ? player->forward() * 2.7f : glm::vec3(0.0f), 10.0f);
  brain.Idle();
}

void Ant_Behaviour::see_player(Object* player) {
  if (a->is_busy()) return;
  a->caste_vgl = 10;
  a->stop();
  a->turn_to(player, 4.0f);
}

void Ant_Behaviour::follow_player(Object* player) {
  Ant_Brain& brain = *a;
  brain.caste_vgl = 10;
  brain.reset_brain();
  brain.stop();
  brain.follow_loop = true;
  brain.is_following_player = true;
  brain.go_to_living_object(player, 4.0f);
  brain.Idle();
}

void Ant_Behaviour::guard_queen() {
  Ant_Brain& brain = *a;
  brain.stop();
  brain.follow_loop = true;
  brain.is_following_player = true;
  brain.go_to_living_object(brain.colony ? brain.colony->ant_queen.get() : nullptr, 4.0f);
  brain.Idle();
}

void Ant_Behaviour::lay_egg() {}

void Ant_Behaviour::check_health_params() {
  Ant_Brain& brain = *a;
  if (brain.caste != caste_forager) return;
  if (brain.health_level <= -0.1f) {
    brain.Die();
    return;
  }
  if (brain.enegy_level > 0.0f || brain.is_busy()) return;
  AntColony* colony = brain.colony.get();
  const glm::vec3 here = brain.object().position();
  // A tired follower that still reacted to its trail's markers would turn
  // back at the first one and be sent home again at the next check, for
  // ever. It rests first; the trail is still there when it comes out.
  // Markers live a minute, less than a rest takes: a follower goes back to
  // its trail's source itself.
  look_for_pheromon = false;
  brain.stop();
  brain.go_to(colony ? colony->nest_pos : here, 10.0f);
  brain.Sleep(5.0f);
  brain.charge(1.0f, true);
  brain.go_to(colony ? colony->nest_entrance_pos : here, 10.0f);
  if (Object* source = followed_source.get()) brain.go_to(source->position(), 1.0f);
  brain.Idle();
}

}  // namespace fm
