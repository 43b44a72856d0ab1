#include "platform/input/key_bindings.h"

#include <cctype>

#include "platform/input/key_names.h"
#include "platform/storage/preferences.h"

namespace fm {

std::optional<Key> KeyBindings::bound(std::string_view action) const {
  const std::string name = preferences_.get_string(preference_key(action));
  if (name.empty()) return std::nullopt;
  return key_from_name(name);
}

bool KeyBindings::bind(std::string_view action, Key key) {
  const std::string name = name_of(key);
  if (name.empty()) return false;
  preferences_.set_string(preference_key(action), name);
  return preferences_.commit();
}

void KeyBindings::reset(std::string_view action) {
  preferences_.delete_key(preference_key(action));
  preferences_.commit();
}

void KeyBindings::apply_movement(Input& input) const {
  for (size_t i = 0; i < movement_count; ++i) {
    const auto movement = static_cast<Movement>(i);
    input.set_movement_key(movement, bound(movement_actions[i]).value_or(first_movement_key(movement)));
  }
}

std::string KeyBindings::name_of(Key key) {
  std::string name = key_label(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key_from_name(name) == key ? name : std::string();
}

}  // namespace fm
