#include "presentation/key_hint_line.h"

#include <array>
#include <string_view>

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"
#include "platform/input/key_names.h"
#include "platform/ui/text.h"
#include "presentation/key_shortcut.h"

namespace fm {

FM_COMPONENT(KeyHintLine) {
  type.field("bite", &KeyHintLine::bite).field("eat", &KeyHintLine::eat).field("talk", &KeyHintLine::talk);
}

namespace {

constexpr std::string_view part_gap = "  ";

std::string shortcut_key(const KeyShortcut* shortcut) {
  return shortcut && shortcut->key_code() >= 0 ? key_label(Key(shortcut->key_code())) : std::string();
}

}  // namespace

void KeyHintLine::on_create() {
  text_ = object().get_component<Text>();
  if (text_) content_text_ = text_->text;
}

void KeyHintLine::tick() {
  if (!text_) return;
  const std::string line = bound_line();
  if (line.empty()) {
    text_->text = content_text_;
    text_->translate = true;
  } else {
    text_->text = line;
    text_->translate = false;  // already in the player's language
  }
}

std::string KeyHintLine::bound_line() const {
  const Input& input = scene().system<Input>();
  const auto key_of = [&](Movement m) { return key_label(input.movement_key(m)); };
  const auto first_of = [](Movement m) { return key_label(KeyBindings::first_movement_key(m)); };
  const std::string walk = key_of(Movement::forward) + "/" + key_of(Movement::turn_left) + "/" +
                           key_of(Movement::back) + "/" + key_of(Movement::turn_right);
  const std::string first_walk = first_of(Movement::forward) + "/" + first_of(Movement::turn_left) + "/" +
                                 first_of(Movement::back) + "/" + first_of(Movement::turn_right);
  // The keys as the line names them, and as they are bound now.
  const std::array<std::pair<std::string, std::string>, 5> keys{{
      {first_walk, walk},
      {translated(*this, "空格"),
       key_of(Movement::jump) == first_of(Movement::jump) ? translated(*this, "空格") : key_of(Movement::jump)},
      {"F", shortcut_key(bite.get())},
      {"R", shortcut_key(eat.get())},
      {"T", shortcut_key(talk.get())},
  }};
  bool moved = false;
  for (const auto& [first, now] : keys) moved = moved || (!now.empty() && now != first);
  if (!moved) return {};
  const std::string shown = translated(*this, content_text_);
  std::string line;
  for (size_t from = 0; from <= shown.size();) {
    size_t end = shown.find(part_gap, from);
    if (end == std::string::npos) end = shown.size();
    std::string part = shown.substr(from, end - from);
    for (const auto& [first, now] : keys) {
      const bool begins = part.compare(0, first.size(), first) == 0 &&
                          (part.size() == first.size() || part[first.size()] == ' ' || part[first.size()] == ':');
      if (begins && !now.empty()) {
        part = now + part.substr(first.size());
        break;
      }
    }
    line += (line.empty() ? "" : std::string(part_gap)) + part;
    from = end + part_gap.size();
  }
  return line;
}

}  // namespace fm
