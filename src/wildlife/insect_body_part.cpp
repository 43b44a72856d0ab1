#include "wildlife/insect_body_part.h"

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(Insect_Body_Part) { type.field("insect_main_body", &Insect_Body_Part::insect_main_body); }

}  // namespace fm
