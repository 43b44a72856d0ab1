#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Object;

// An info toggle: shows or hides `txt_info` and flips its own arrow.
class Deactivator : public Component {
 public:
  Ref<Object> txt_info;
  void clicked();
};

}  // namespace fm
