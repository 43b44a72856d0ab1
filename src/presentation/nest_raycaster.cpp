#include "presentation/nest_raycaster.h"

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(nest_raycaster) { type.field("portalCamera", &nest_raycaster::portalCamera); }

}  // namespace fm
