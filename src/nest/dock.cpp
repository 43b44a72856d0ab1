#include "nest/dock.h"

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(Dock) { type.field("other_Dock", &Dock::other_Dock).field("my_Dock", &Dock::my_Dock); }

}  // namespace fm
