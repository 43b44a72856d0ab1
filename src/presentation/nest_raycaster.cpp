/*
 * Registers the `portalCamera` field so that the content can fill it.
 */
#include "presentation/nest_raycaster.h"

#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(nest_raycaster) { type.field("portalCamera", &nest_raycaster::portalCamera); }

}  // namespace fm
