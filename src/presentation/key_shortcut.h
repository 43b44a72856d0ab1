#pragma once
#include <string>

#include "platform/core/component.h"

namespace fm {

// Clicks the button on its object when its key or controller button goes
// down, while the button is shown and can be pressed, and writes the key
// into the button's child text named "Key" (the label, the first child,
// stays the game's), so that mouse, keyboard and controller players see
// the same controls.
class KeyShortcut : public Component {
 public:
  std::string key;                // a key name: "f", "space", "f2"
  std::string controller_button;  // "a", "b", "x", "y", "leftshoulder"... or empty
  bool show_in_label = true;

  void on_create() override;
  void tick() override;

 private:
  int key_code_ = -1;
  int controller_code_ = -1;
};

}  // namespace fm
