/*
 * Registers the `player` field so that the content can fill it.
 */
#include "presentation/minimap.h"

#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(minimap) { type.field("player", &minimap::player); }

}  // namespace fm
