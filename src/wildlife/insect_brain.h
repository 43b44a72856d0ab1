#pragma once
#include "colony/ant_brain.h"

namespace fm {

// An insect's brain: the ant brain's states with a life of its own. Ants
// fight an insect while this component is enabled; a dead insect's brain is
// disabled and removed when its body becomes a carcass.
class Insect_Brain : public Ant_Brain {
 public:
  bool is_prefab = false;    // a template: it neither ticks nor reacts to contact
  bool is_friendly = false;
};

}  // namespace fm
