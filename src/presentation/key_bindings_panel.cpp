#include "presentation/key_bindings_panel.h"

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
constexpr int rows_per_column = 9;
constexpr float row_height = 50.0f, column_width = 370.0f;
// What a row shows while it waits for a key.
constexpr const char* waiting_text = "请按一个键";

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
  for (size_t i = 0; i < shortcuts.size(); ++i) {
    KeyShortcut& shortcut = *shortcuts[i];
    Object& row = scene().create("Row", rows.get());
    const float column = static_cast<float>(i / rows_per_column), line = static_cast<float>(i % rows_per_column);
    row.set_local_position({(column - 0.5f) * (column_width + 20.0f), -line * row_height, 0.0f});
    Image& face = row.add_component<Image>();
    face.size = {column_width, row_height - 8.0f};
    face.sprite = "rounded";
    face.color = {0.16f, 0.2f, 0.3f, 1.0f};
    Button& button = row.add_component<Button>();
    button.size = face.size;
    button.add_click_handler([this, i] { wait_for_key(i); });
    const Button* action_button = shortcut.object().get_component<Button>();
    add_text(scene(), row, "Label", -40.0f, column_width - 110.0f, Text::left).text =
        action_button ? action_button->label() : shortcut.object().name;
    Text& key_text = add_text(scene(), row, "Key", column_width * 0.5f - 60.0f, 100.0f, Text::right);
    const auto first = key_from_name(shortcut.key);
    rows_.push_back({Ref<KeyShortcut>(&shortcut), Ref<Text>(&key_text), first ? int(*first) : -1});
  }
}

void KeyBindingsPanel::show_keys() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    Text* text = rows_[i].key_text.get();
    KeyShortcut* shortcut = rows_[i].shortcut.get();
    if (!text || !shortcut) continue;
    text->text = static_cast<int>(i) == waiting_ ? waiting_text : key_label(Key(shortcut->key_code()));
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
    if (Key(code) != Key::escape && row.shortcut) {
      KeyBindings(scene().engine()->preferences()).bind(row.shortcut->action(), Key(code));
      row.shortcut->use_key(code);
    }
    show_keys();
    return;
  }
}

void KeyBindingsPanel::reset_all() {
  if (!scene().engine()) return;
  KeyBindings bindings(scene().engine()->preferences());
  for (Row& row : rows_) {
    if (!row.shortcut) continue;
    bindings.reset(row.shortcut->action());
    row.shortcut->use_key(row.first_key);
  }
  waiting_ = -1;
  show_keys();
}

}  // namespace fm
