#include "presentation/key_shortcut.h"

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/key_bindings.h"
#include "platform/input/key_names.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace fm {

FM_COMPONENT(KeyShortcut) {
  type.field("key", &KeyShortcut::key)
      .field("controller_button", &KeyShortcut::controller_button)
      .field("show_in_label", &KeyShortcut::show_in_label);
}

void KeyShortcut::on_create() {
  if (!key.empty() && !key_from_name(key))
    log_warning("KeyShortcut on '", object().name, "': no key named '", key, "'");
  if (!controller_button.empty()) controller_code_ = Input::controller_button_from_name(controller_button);
  use_key(key_code());
}

int KeyShortcut::key_code() const {
  if (key_known_) return key_code_;
  if (Engine* engine = scene().engine()) {
    if (auto bound = KeyBindings(engine->preferences()).bound(action())) return int(*bound);
  }
  const auto found = key_from_name(key);
  return found ? int(*found) : -1;
}

std::string KeyShortcut::action() const { return object().path(); }

void KeyShortcut::use_key(int code) {
  key_code_ = code;
  key_known_ = true;
  if (!show_in_label || key_code_ < 0) return;
  Object* hint = object().find_child("Key");
  if (Text* label = hint ? hint->get_component<Text>() : nullptr) label->text = key_label(Key(key_code_));
}

void KeyShortcut::tick() {
  const Input& input = scene().system<Input>();
  const bool pressed = (key_code_ >= 0 && input.key_pressed(Key(key_code_))) ||
                       (controller_code_ >= 0 && input.controller_button_pressed(controller_code_));
  if (!pressed) return;
  Button* button = object().get_component<Button>();
  if (button && button->interactable && button->is_shown()) button->click();
}

}  // namespace fm
