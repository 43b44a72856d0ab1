#include "brood/food.h"

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(Food) { type.field("is_reservated", &Food::is_reservated).field("kind", &Food::kind); }

}  // namespace fm
