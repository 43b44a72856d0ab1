#include "platform/input/key_names.h"

#include <array>
#include <cctype>
#include <utility>

namespace fm {

namespace {
constexpr std::array<std::pair<std::string_view, Key>, 15> named_keys{{
    {"space", Key::space},
    {"enter", Key::enter},
    {"escape", Key::escape},
    {"tab", Key::tab},
    {"backspace", Key::backspace},
    {"shift", Key::left_shift},
    {"ctrl", Key::left_ctrl},
    {"alt", Key::left_alt},
    {"up", Key::up},
    {"down", Key::down},
    {"left", Key::left},
    {"right", Key::right},
    {"home", Key::home},
    {"end", Key::end},
    {"back", Key::back},
}};
}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return Key(int(Key::a) + (name[0] - 'a'));
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return Key(int(Key::num1) + (name[0] - '1'));
  // Zero needs its own test because num0 comes after num9 in the enum, not before num1.
  if (name == "0") return Key::num0;
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    // "f12" gives n = 12 and so f1 + 11. "f0" and "f13" fall through to no key, while a leading
    // zero is accepted: "f05" is f5.
    if (n >= 1 && n <= 12) return Key(int(Key::f1) + n - 1);
    return std::nullopt;
  }
  for (const auto& [text, key] : named_keys)
    if (text == name) return key;
  return std::nullopt;
}

std::string key_label(Key key) {
  const int k = int(key);
  if (k >= int(Key::a) && k <= int(Key::z)) return std::string(1, char('A' + (k - int(Key::a))));
  if (k >= int(Key::num1) && k <= int(Key::num9)) return std::string(1, char('1' + (k - int(Key::num1))));
  if (key == Key::num0) return "0";
  if (k >= int(Key::f1) && k <= int(Key::f12)) return "F" + std::to_string(k - int(Key::f1) + 1);
  for (const auto& [text, named] : named_keys) {
    if (named != key) continue;
    std::string label(text);
    label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
  }
  // Keys outside the runs and the table, such as those of the keypad, end up here.
  return "?";
}

}  // namespace fm
