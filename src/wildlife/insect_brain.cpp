#include "wildlife/insect_brain.h"

#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(Insect_Brain) {
  type.inherit<Ant_Brain>().field("is_prefab", &Insect_Brain::is_prefab).field("is_friendly", &Insect_Brain::is_friendly);
}

}  // namespace fm
