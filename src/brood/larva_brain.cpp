#include "brood/larva_brain.h"

#include "colony/ant_colony.h"
#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(Larva_Brain) {
  type.field("life_cycle", &Larva_Brain::life_cycle)
      .field("life_timer", &Larva_Brain::life_timer)
      .field("growth", &Larva_Brain::growth)
      .field("growth_step", &Larva_Brain::growth_step)
      .field("scale_step", &Larva_Brain::scale_step)
      .field("food", &Larva_Brain::food)
      .field("nearest_ant_distance", &Larva_Brain::nearest_ant_distance)
      .field("is_prefab", &Larva_Brain::is_prefab)
      .field("colony", &Larva_Brain::colony);
}

}  // namespace fm
