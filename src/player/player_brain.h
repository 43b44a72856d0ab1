#pragma once
#include "platform/component.h"

namespace fm {

// The player's ant. Colony ants recognise it by this component and leave
// its touch alone.
class Player_Brain : public Component {};

}  // namespace fm
