#include "colony/ant_colony.h"

#include <glm/geometric.hpp>

#include "brood/grabable_object.h"
#include "colony/ant_brain.h"
#include "colony/ant_core.h"
#include "nest/nest_info.h"
#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/navigation/navigation_world.h"

namespace fm {

FM_COMPONENT(AntColony) {
  type.field("food_carbon", &AntColony::food_carbon, in_range(0, 1e9))
      .field("water_level", &AntColony::water_level, in_range(0, 1e9))
      .field("larva_food", &AntColony::larva_food, in_range(0, 1e9))
      .field("number_of_ants", &AntColony::number_of_ants, in_range(0, 1e6))
      .field("food_check_time", &AntColony::food_check_time, in_range(0, 1e6))
      .field("dynamic_caste_change", &AntColony::dynamic_caste_change)
      .field("queen_fed", &AntColony::queen_fed)
      .field("world_size", &AntColony::world_size, in_range(0, 3))
      .field("queen_hungry_energy", &AntColony::queen_hungry_energy, in_range(0, 1))
      .field("nest", &AntColony::nest)
      .field("nest_entrance", &AntColony::nest_entrance)
      .field("ant_queen", &AntColony::ant_queen)
      .field("nest_pos", &AntColony::nest_pos, in_range(-1e6, 1e6))
      .field("nest_entrance_pos", &AntColony::nest_entrance_pos, in_range(-1e6, 1e6))
      .field("food_chamber", &AntColony::food_chamber)
      .field("larva_chamber", &AntColony::larva_chamber)
      .field("nest_info", &AntColony::nest_info)
      .field("nest_chambers", &AntColony::nest_chambers, in_range(-1e6, 1e6))
      .field("terrain_area_x", &AntColony::terrain_area_x, in_range(-1e5, 1e5))
      .field("terrain_area_z", &AntColony::terrain_area_z, in_range(-1e5, 1e5))
      .operation("update_larva_list", &AntColony::update_larva_list);
}

void AntColony::on_create() {
  // The position is copied, not tracked: if the nest object moves later, nest_pos keeps the old
  // place. Without a nest the value already in the field stands.
  if (nest) nest_pos = nest->position();
  if (nest_entrance) nest_entrance_pos = nest_entrance->position();
}

void AntColony::update_larva_list() {
  std::erase_if(larva, [](const Ref<Object>& entry) { return !entry; });
}

bool AntColony::add_food_to_colony(Object* obj) {
  const auto* grabable = obj ? obj->get_component<Grabable_Object>() : nullptr;
  if (!grabable || !grabable->is_food || grabable->piece_name == "Dirt") return false;
  // A piece already stored is refused, since a second entry would survive the single removal in
  // remove_food_from_colony.
  for (const Ref<Object>& stored : food)
    if (stored.get() == obj) return false;
  food.emplace_back(obj);
  // A food piece of some other kind is still stored, but only in the general list.
  if (grabable->piece_name == "Apple piece") apple_list.emplace_back(obj);
  if (grabable->piece_name == "Insect protein") protein_list.emplace_back(obj);
  if (grabable->piece_name == "Berry") berry_list.emplace_back(obj);
  return true;
}

void AntColony::remove_food_from_colony(Object* obj) {
  remove_first(food, obj);
  // A null or unlisted object falls through all the lists without changing them.
  if (remove_first(berry_list, obj)) return;
  if (remove_first(apple_list, obj)) return;
  remove_first(protein_list, obj);
}

}  // namespace fm

namespace fm {

// A piece that has fallen out of the nest (through a floor, say) is still
// listed but nobody can fetch it.
bool AntColony::is_usable(const Object* piece, NavigationWorld* nav) const {
  const auto* grabable = piece ? piece->get_component<Grabable_Object>() : nullptr;
  if (!grabable || grabable->is_reservated || piece->parent()) return false;
  const bool has_mesh = nav && nav->polygon_count() > 0;
  return piece->position().z > AntCore::nest_region_z || !has_mesh || nav->nearest_point(piece->position(), 2.0f);
}

Object* AntColony::find_usable_food() const {
  NavigationWorld* nav = scene().find_system<NavigationWorld>();
  for (const Ref<Object>& entry : food) {
    if (is_usable(entry.get(), nav)) return entry.get();
  }
  return nullptr;
}

Object* AntColony::find_usable_food_near(glm::vec3 place) const {
  NavigationWorld* nav = scene().find_system<NavigationWorld>();
  Object* nearest = nullptr;
  float nearest_distance = 0.0f;
  for (const Ref<Object>& entry : food) {
    Object* piece = entry.get();
    if (!is_usable(piece, nav)) continue;
    const float distance = glm::distance(piece->position(), place);
    if (!nearest || distance < nearest_distance) {
      nearest = piece;
      nearest_distance = distance;
    }
  }
  return nearest;
}

bool AntColony::has_errand_for(const Object& piece) const {
  for (const Ant_Brain* brain : scene().find_components<Ant_Brain>()) {
    if (brain->is_updating && brain->food_errand.get() == &piece) return true;
  }
  return false;
}

Ant_Brain* AntColony::call_nest_worker_to_feed(Object& hungry, float max_distance) {
  // Checked first so that no resting worker is disturbed when there is nothing to bring.
  if (!find_usable_food()) return nullptr;
  for (const Ref<Ant_Brain>& entry : nest_ant) {
    Ant_Brain* ant = entry.get();
    // A resting worker gets up for a hungry mouth; one at work does not.
    if (!ant || !ant->is_updating || (ant->is_busy() && ant->state != st_sleep)) continue;
    if (glm::distance(ant->object().position(), hungry.position()) > max_distance) continue;
    ant->call_to_feed(&hungry);
    // The call itself reports nothing, so the ant's state is asked; if it did not take the errand,
    // the next worker is tried.
    if (ant->is_feeding(hungry)) return ant;
  }
  return nullptr;
}

}  // namespace fm
