#pragma once
#include <string>

#include "platform/core/component.h"

namespace fm {

// Clicks the button on its object when its key or controller button goes
// down, while the button is shown and can be pressed, and writes the key
// into the button's child text named "Key" (the label, the first child,
// stays the game's), so that mouse, keyboard and controller players see
// the same controls. A key the player bound in the settings replaces the
// content's.
class KeyShortcut : public Component {
 public:
  std::string key;                // a key name: "f", "space", "f2"
  std::string controller_button;  // "a", "b", "x", "y", "leftshoulder"... or empty
  bool show_in_label = true;

  void on_create() override;
  void tick() override;

  // The action's name in the player's bindings: its object's path.
  std::string action() const;
  // The key in force: the player's binding, else the content's; -1 for none.
  // Known before the shortcut's object is first shown, too.
  int key_code() const;
  // Takes another key at once (the settings' rebinding) and shows it.
  void use_key(int code);

 private:
  int key_code_ = -1;
  bool key_known_ = false;
  int controller_code_ = -1;
};

}  // namespace fm
