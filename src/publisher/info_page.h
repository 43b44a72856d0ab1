#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

// A page of the game's own (the privacy statement, the help, the credits,
// the terms) shown in place of the panel it is opened from. The game opens
// no web pages: everything a player may want to read before or while
// playing ships with it and reads without a network.
class InfoPage : public Component {
 public:
  // The panel the page stands in for while it is open, given back on close.
  Ref<Object> opened_from;

  void open();
  void close();
};

}  // namespace fm
