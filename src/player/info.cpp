#include "player/info.h"

#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(Info) {
  type.field("messages", &Info::messages)
      .field("current_index", &Info::current_index)
      .operation("Add_new_Message", &Info::Add_new_Message);
}

}  // namespace fm
