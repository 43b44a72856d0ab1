#include "presentation/key_bindings_panel.h"

#include <array>

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"
#include "platform/input/key_names.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/key_shortcut.h"

namespace fm {

FM_COMPONENT(KeyBindingsPanel) {
  type.field("rows", &KeyBindingsPanel::rows)
      .operation("open", &KeyBindingsPanel::open)
      .operation("close", &KeyBindingsPanel::close)
      .operation("reset_all", &KeyBindingsPanel::reset_all);
}

namespace {
constexpr size_t rows_per_column = 9;
constexpr float row_height = 50.0f, column_width = 370.0f, column_gap = 20.0f;
// What a row shows while it waits for a key.
constexpr const char* waiting_text = "请按一个键";
// The movement rows' labels, in the order of Movement.
constexpr std::array<const char*, movement_count> movement_labels{"前进", "后退", "左转", "右转", "跳跃"};

Text& add_text(Scene& scene, Object& parent, const char* name, float x, float width, int alignment) {
  Object& o = scene.create(name, &parent);
  o.set_local_position({x, 0.0f, 0.0f});
  Text& text = o.add_component<Text>();
  text.size = {width, row_height - 8.0f};
  text.font_size = 24.0f;
  text.alignment = alignment;
  return text;
}
}  // namespace

void KeyBindingsPanel::open() {
  object().set_active(true);
  build_rows();
  show_keys();
}

void KeyBindingsPanel::close() {
  waiting_ = -1;
  object().set_active(false);
}

void KeyBindingsPanel::build_rows() {
  if (!rows_.empty() || !rows || !scene().engine()) return;
  std::vector<KeyShortcut*> shortcuts = scene().find_components<KeyShortcut>(true);
  std::erase_if(shortcuts, [](KeyShortcut* s) { return s->key_code() < 0; });
  const size_t count = movement_count + shortcuts.size();
  for (size_t m = 0; m < movement_count; ++m) {
    const Key first = KeyBindings::first_movement_key(static_cast<Movement>(m));
    add_row(movement_labels[m], Row{{}, static_cast<int>(m), {}, int(first)}, m, count);
  }
  for (KeyShortcut* shortcut : shortcuts) {
    const Button* action_button = shortcut->object().get_component<Button>();
    const auto first = key_from_name(shortcut->key);
    add_row(action_button ? action_button->label() : shortcut->object().name,
            Row{Ref<KeyShortcut>(shortcut), -1, {}, first ? int(*first) : -1}, rows_.size(), count);
  }
}

void KeyBindingsPanel::add_row(const std::string& label, Row row, size_t index, size_t count) {
  const size_t columns = (count + rows_per_column - 1) / rows_per_column;
  Object& o = scene().create("Row", rows.get());
  const float column = static_cast<float>(index / rows_per_column) - static_cast<float>(columns - 1) * 0.5f;
  const float line = static_cast<float>(index % rows_per_column);
  o.set_local_position({column * (column_width + column_gap), -line * row_height, 0.0f});
  Image& face = o.add_component<Image>();
  face.size = {column_width, row_height - 8.0f};
  face.sprite = "rounded";
  face.color = {0.16f, 0.2f, 0.3f, 1.0f};
  Button& button = o.add_component<Button>();
  button.size = face.size;
  const size_t at = rows_.size();
  button.add_click_handler([this, at] { wait_for_key(at); });
  add_text(scene(), o, "Label", -40.0f, column_width - 110.0f, Text::left).text = label;
  row.key_text = Ref<Text>(&add_text(scene(), o, "Key", column_width * 0.5f - 60.0f, 100.0f, Text::right));
  rows_.push_back(std::move(row));
}

int KeyBindingsPanel::key_of(const Row& row) const {
  if (row.movement >= 0) return int(scene().system<Input>().movement_key(static_cast<Movement>(row.movement)));
  return row.shortcut ? row.shortcut->key_code() : -1;
}

void KeyBindingsPanel::use_key(Row& row, int code) {
  if (row.movement >= 0) {
    scene().system<Input>().set_movement_key(static_cast<Movement>(row.movement), Key(code));
  } else if (row.shortcut) {
    row.shortcut->use_key(code);
  }
}

void KeyBindingsPanel::show_keys() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    Text* text = rows_[i].key_text.get();
    if (!text) continue;
    const int code = key_of(rows_[i]);
    text->text = static_cast<int>(i) == waiting_ ? waiting_text : code < 0 ? "" : key_label(Key(code));
  }
}

void KeyBindingsPanel::wait_for_key(size_t row) {
  waiting_ = static_cast<int>(row);
  // The key or button that chose the row is not the new key.
  waiting_since_ = scene().clock().drawn_frame_count();
  show_keys();
}

void KeyBindingsPanel::tick() {
  if (waiting_ < 0 || scene().clock().drawn_frame_count() == waiting_since_ || !scene().engine()) return;
  const Input& input = scene().system<Input>();
  for (int code = 0; code < 512; ++code) {
    if (!input.key_pressed(Key(code)) || KeyBindings::name_of(Key(code)).empty()) continue;
    Row& row = rows_[static_cast<size_t>(waiting_)];
    waiting_ = -1;
    // Escape stays the pause menu's; it only ends the wait.
    if (Key(code) != Key::escape) {
      const std::string action = row.movement >= 0 ? std::string(KeyBindings::movement_actions[size_t(row.movement)])
                                 : row.shortcut    ? row.shortcut->action()
                                                   : std::string();
      if (!action.empty()) KeyBindings(scene().engine()->preferences()).bind(action, Key(code));
      use_key(row, code);
    }
    show_keys();
    return;
  }
}

void KeyBindingsPanel::reset_all() {
  if (!scene().engine()) return;
  KeyBindings bindings(scene().engine()->preferences());
  for (Row& row : rows_) {
    if (row.movement >= 0) {
      bindings.reset(KeyBindings::movement_actions[size_t(row.movement)]);
    } else if (row.shortcut) {
      bindings.reset(row.shortcut->action());
    }
    use_key(row, row.first_key);
  }
  waiting_ = -1;
  show_keys();
}

}  // namespace fm
