#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_input.h"

namespace fm {

namespace {

void collect(Object& object, std::vector<Widget*>& out) {
  if (!object.is_active_in_hierarchy()) return;
  if (const Canvas* canvas = object.get_component<Canvas>(); canvas && !canvas->enabled) return;
  for (Widget* widget : object.get_components<Widget>()) {
    if (widget->is_shown()) out.push_back(widget);
  }
  for (Object* child : object.children()) collect(*child, out);
}

int sort_order_of(const Widget* widget) {
  const Canvas* canvas = widget->canvas();
  return canvas ? canvas->sort_order : 0;
}

// Whether a press on this widget belongs to it.
bool takes_pointer(const Widget* w) {
  if (auto* b = dynamic_cast<const Button*>(w)) return b->interactable;
  if (auto* s = dynamic_cast<const Slider*>(w)) return s->interactable;
  if (auto* d = dynamic_cast<const Dropdown*>(w)) return d->interactable;
  if (auto* t = dynamic_cast<const TextInput*>(w)) return t->interactable;
  return false;
}

void drag_slider(Slider& slider, glm::vec2 pointer) {
  const ScreenRect rect = slider.screen_rect();
  const float width = std::max(rect.size().x, 1.0f);
  const float t = std::clamp((pointer.x - rect.min.x) / width, 0.0f, 1.0f);
  slider.set_value(slider.min_value + t * (slider.max_value - slider.min_value));
}

}  // namespace

std::vector<Widget*> UiSystem::shown_widgets() const {
  std::vector<Widget*> widgets;
  for (Object* root : scene_.roots()) collect(*root, widgets);
  std::stable_sort(widgets.begin(), widgets.end(),
                   [](const Widget* a, const Widget* b) { return sort_order_of(a) < sort_order_of(b); });
  return widgets;
}

void UiSystem::before_tick(float) {
  Input& input = scene_.system<Input>();
  const std::vector<Widget*> widgets = shown_widgets();
  for (Widget* w : widgets) {
    if (auto* joystick = dynamic_cast<Joystick*>(w)) joystick->update(input);
  }
  if (input.pointer_pressed() && !input.pointer_over_interface()) press(input, widgets);
  if (Slider* slider = dynamic_cast<Slider*>(pressed_.get()); slider && input.pointer_held() && slider->is_shown()) {
    drag_slider(*slider, input.pointer_position());
  }
  if (input.pointer_released()) release(input);
  type(input);
}

void UiSystem::press(Input& input, const std::vector<Widget*>& widgets) {
  const glm::vec2 at = input.pointer_position();
  pressed_.reset();
  pressed_option_ = -1;
  // An open list lies over everything else.
  for (Widget* w : widgets) {
    auto* dropdown = dynamic_cast<Dropdown*>(w);
    if (!dropdown || !dropdown->is_open()) continue;
    for (int i = 0; i < static_cast<int>(dropdown->options.size()); ++i) {
      if (dropdown->option_rect(i).contains(at)) {
        pressed_ = Ref<Widget>(dropdown);
        pressed_option_ = i;
      }
    }
  }
  if (!pressed_) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
      if (takes_pointer(*it) && (*it)->screen_rect().contains(at)) {
        pressed_ = Ref<Widget>(*it);
        break;
      }
    }
  }
  // A press anywhere else closes open lists and ends an edit.
  for (Widget* w : widgets) {
    if (auto* dropdown = dynamic_cast<Dropdown*>(w); dropdown && dropdown != pressed_.get()) dropdown->set_open(false);
  }
  if (focused_ && focused_.get() != pressed_.get()) {
    if (auto* field = dynamic_cast<TextInput*>(focused_.get())) field->end_edit();
    focused_.reset();
  }
  if (!pressed_) return;
  input.set_pointer_over_interface(true);
  if (auto* button = dynamic_cast<Button*>(pressed_.get())) button->set_pressed(true);
  if (auto* field = dynamic_cast<TextInput*>(pressed_.get())) {
    field->focus();
    focused_ = pressed_;
  }
}

void UiSystem::release(Input& input) {
  Widget* widget = pressed_.get();
  const int option = pressed_option_;
  pressed_.reset();
  pressed_option_ = -1;
  if (!widget) return;
  const glm::vec2 at = input.pointer_position();
  if (auto* button = dynamic_cast<Button*>(widget)) {
    button->set_pressed(false);
    if (button->is_shown() && button->interactable && button->screen_rect().contains(at)) button->click();
  } else if (auto* dropdown = dynamic_cast<Dropdown*>(widget)) {
    if (!dropdown->is_shown()) return;
    if (option >= 0) {
      if (dropdown->option_rect(option).contains(at)) {
        dropdown->set_open(false);
        dropdown->set_value(option);
      }
    } else if (dropdown->screen_rect().contains(at)) {
      dropdown->set_open(!dropdown->is_open());
    }
  }
}

void UiSystem::type(Input& input) {
  auto* field = dynamic_cast<TextInput*>(focused_.get());
  if (!field) return;
  if (!field->is_shown() || !field->interactable) {
    field->end_edit();
    focused_.reset();
    return;
  }
  field->type(input.typed_text());
  if (input.key_pressed(Key::backspace)) field->erase_last();
  if (input.key_pressed(Key::enter)) {
    field->end_edit();
    focused_.reset();
  }
}

}  // namespace fm
