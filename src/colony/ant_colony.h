#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Ant_Brain;
class NavigationWorld;
class Nest_Info;

// The one colony registry of a game scene: where the nest, its entrance
// and the food chamber are, the living ants by caste, the brood and the
// stored food, and the walk points of the open chambers. Other components
// add and remove the entries; the ants read them. Entries of destroyed
// objects read as empty and stay until someone removes them.
class AntColony : public Component {
 public:
  // Stock values the content sets; nothing reads them.
  float food_carbon = 0.0f;
  float water_level = 0.0f;
  float larva_food = 0.0f;
  int number_of_ants = 0;  // counted by the world generator
  float food_check_time = 5000.0f;
  bool dynamic_caste_change = false;
  // A world option: idle nest workers bring the main queen stored food when
  // her energy runs low, so that she keeps laying. Off, she lays until her
  // energy is spent, and then no more.
  bool queen_fed = false;
  float queen_hungry_energy = 0.3f;  // she asks for food at or below this energy
  // The menu's world size 0..3, which the world generator copies here for
  // whatever scales with the world (the meadow's food).
  int world_size = 0;

  Ref<Object> nest;                                    // the queen's place; tired foragers sleep there
  Ref<Object> nest_entrance;                           // on the surface
  Ref<Object> ant_queen;                               // the main queen, set by the world generator
  glm::vec3 nest_pos{481.0f, 113.0f, 18.0f};           // taken from `nest` at creation
  glm::vec3 nest_entrance_pos{481.0f, 113.0f, 18.0f};  // taken from `nest_entrance` at creation
  Ref<Object> food_chamber;                            // where foragers drop food and nest workers fetch it
  Ref<Object> larva_chamber;
  Ref<Nest_Info> nest_info;

  std::vector<Ref<Ant_Brain>> ants;
  std::vector<Ref<Ant_Brain>> fouragier_ant;  // caste 0
  std::vector<Ref<Ant_Brain>> nest_ant;       // caste 1
  std::vector<Ref<Ant_Brain>> male_ant;
  std::vector<Ref<Ant_Brain>> queen_ant;  // queens other than the main one
  std::vector<glm::vec3> nest_chambers;   // walk points of active chambers
  std::vector<Ref<Object>> larva;
  std::vector<Ref<Object>> egg;
  std::vector<Ref<Object>> food;          // every stored piece
  std::vector<Ref<Object>> protein_list;  // "Insect protein"
  std::vector<Ref<Object>> apple_list;    // "Apple piece"
  std::vector<Ref<Object>> berry_list;    // "Berry"
  std::vector<glm::ivec2> do_list;
  glm::vec2 terrain_area_x{0.0f, 1000.0f};  // forager walk offsets from the entrance
  glm::vec2 terrain_area_z{0.0f, 1000.0f};

  void on_create() override;
  // Drops the larvae that no longer exist; a larva calls it as it goes.
  void update_larva_list();
  // Takes a stored piece out of `food` and out of the first kind list
  // (berries, then apples, then protein) that holds it.
  void remove_food_from_colony(Object* obj);
  // A stored piece that no errand has reserved, or null.
  Object* find_usable_food() const;
  // The usable piece nearest to `place`: a piece put down out in the
  // meadow by an errand cut short is the last one fetched.
  Object* find_usable_food_near(glm::vec3 place) const;
  // Whether a working ant is on its way with (or to) this reserved piece.
  bool has_errand_for(const Object& piece) const;
  // Sends the first nest worker within `max_distance` of `hungry` that is
  // idle (or only resting) to bring it a stored piece. The ant that took the
  // errand, or null when no ant could or no food is free.
  Ant_Brain* call_nest_worker_to_feed(Object& hungry, float max_distance);
  // Stores a food piece put down in the food chamber: in `food` and in its
  // kind's list, by its `Grabable_Object.piece_name`. False when it is no
  // food, is dirt, or is stored already.
  bool add_food_to_colony(Object* obj);

 private:
  // Free (neither reserved nor held) and, in the nest, on a floor ants reach.
  bool is_usable(const Object* piece, NavigationWorld* nav) const;
};

// Removes the first entry that refers to `target`; false if none does.
template <class T>
bool remove_first(std::vector<Ref<T>>& list, const T* target) {
  if (!target) return false;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == target) {
      list.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace fm
