#include "colony/ant_colony.h"

#include "brood/grabable_object.h"
#include "nest/nest_info.h"
#include "platform/object.h"
#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(AntColony) {
  type.field("food_carbon", &AntColony::food_carbon)
      .field("water_level", &AntColony::water_level)
      .field("larva_food", &AntColony::larva_food)
      .field("number_of_ants", &AntColony::number_of_ants)
      .field("food_check_time", &AntColony::food_check_time)
      .field("dynamic_caste_change", &AntColony::dynamic_caste_change)
      .field("nest", &AntColony::nest)
      .field("nest_entrance", &AntColony::nest_entrance)
      .field("ant_queen", &AntColony::ant_queen)
      .field("nest_pos", &AntColony::nest_pos)
      .field("nest_entrance_pos", &AntColony::nest_entrance_pos)
      .field("food_chamber", &AntColony::food_chamber)
      .field("larva_chamber", &AntColony::larva_chamber)
      .field("nest_info", &AntColony::nest_info)
      .field("nest_chambers", &AntColony::nest_chambers)
      .field("terrain_area_x", &AntColony::terrain_area_x)
      .field("terrain_area_z", &AntColony::terrain_area_z)
      .operation("update_larva_list", &AntColony::update_larva_list);
}

void AntColony::on_create() {
  if (nest) nest_pos = nest->position();
  if (nest_entrance) nest_entrance_pos = nest_entrance->position();
}

void AntColony::update_larva_list() {
  std::erase_if(larva, [](const Ref<Object>& entry) { return !entry; });
}

bool AntColony::add_food_to_colony(Object* obj) {
  const auto* grabable = obj ? obj->get_component<Grabable_Object>() : nullptr;
  if (!grabable || !grabable->is_food || grabable->piece_name == "Dirt") return false;
  for (const Ref<Object>& stored : food)
    if (stored.get() == obj) return false;
  food.emplace_back(obj);
  if (grabable->piece_name == "Apple piece") apple_list.emplace_back(obj);
  if (grabable->piece_name == "Insect protein") protein_list.emplace_back(obj);
  if (grabable->piece_name == "Berry") berry_list.emplace_back(obj);
  return true;
}

void AntColony::remove_food_from_colony(Object* obj) {
  remove_first(food, obj);
  if (remove_first(berry_list, obj)) return;
  if (remove_first(apple_list, obj)) return;
  remove_first(protein_list, obj);
}

}  // namespace fm
