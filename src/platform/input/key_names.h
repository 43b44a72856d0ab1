#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/key.h"

namespace fm {

// Keys by the names content and input scripts use: "a".."z", "0".."9",
// "space", "enter", "escape", "tab", "backspace", "shift", "ctrl", "alt",
// "up", "down", "left", "right", "home", "end", "f1".."f12", and "back"
// (a phone's Back button).
std::optional<Key> key_from_name(std::string_view name);
// The name a button shows for its key: "F", "Space", "F2".
std::string key_label(Key key);

}  // namespace fm
