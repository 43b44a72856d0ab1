#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/input.h"
#include "platform/input/key.h"

namespace fm {

class Preferences;

// The keys the player chose for the game's actions, kept in the
// preferences as "key.<action>" holding a key's name (key_from_name).
// An action without one keeps the key the content gives it.
class KeyBindings {
 public:
  explicit KeyBindings(Preferences& preferences) : preferences_(preferences) {}

  std::optional<Key> bound(std::string_view action) const;
  // False for a key without a name, which could not be kept.
  bool bind(std::string_view action, Key key);
  void reset(std::string_view action);
  // The key's name as bindings keep it: "f", "space", "f2"; empty for none.
  static std::string name_of(Key key);

  // The movement keys' actions in the bindings ("move.forward"...), in
  // the order of Movement, and the keys they start with.
  static constexpr std::array<std::string_view, movement_count> movement_actions{
      "move.forward", "move.back", "move.turn_left", "move.turn_right", "move.jump"};
  static Key first_movement_key(Movement movement) { return Input().movement_key(movement); }
  // Gives the input the player's movement keys.
  void apply_movement(Input& input) const;

 private:
  static std::string preference_key(std::string_view action) { return "key." + std::string(action); }
  Preferences& preferences_;
};

}  // namespace fm
