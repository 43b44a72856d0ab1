#include "nest/nest_info.h"

#include "platform/content/type_builder.h"

namespace fm {

FM_COMPONENT(Nest_Info) { type.field("chmaber_list", &Nest_Info::chmaber_list); }

}  // namespace fm
