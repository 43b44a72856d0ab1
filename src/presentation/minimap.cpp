#include "presentation/minimap.h"

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(minimap) { type.field("player", &minimap::player); }

}  // namespace fm
