#include "player/player_brain.h"

#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(Player_Brain) {}

}  // namespace fm
