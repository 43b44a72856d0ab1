#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// Every cave of the nest that was built or loaded, in that order; the save
// writer walks it and the nest view takes deleted caves out.
class Nest_Info : public Component {
 public:
  std::vector<Ref<Object>> chmaber_list;
};

}  // namespace fm
