#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/play_sound.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/interface_fit.h"
#include "platform/ui/joystick.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_scale.h"
#include "platform/window/screen.h"

namespace fm {

namespace {

// Where a widget comes in a depth-first walk of its root's tree: each
// object's place among its siblings, then the widget's place among its
// object's components. The root's own place comes first, filled in later.
std::vector<uint64_t> tree_place(const Widget& widget) {
  // Built from the widget upwards and reversed at the end: the second component of a root's third
  // child collects 1, 2, 0 and returns {0, 2, 1}.
  std::vector<uint64_t> place;
  const Object& own = widget.object();
  const auto& components = own.components();
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i].get() == &widget) place.push_back(i);
  }
  const Object* o = &own;
  for (; o->parent(); o = o->parent()) {
    const auto& siblings = o->parent()->children();
    place.push_back(uint64_t(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
  }
  place.push_back(0);
  std::reverse(place.begin(), place.end());
  return place;
}

const Object& root_of(const Widget& widget) {
  const Object* o = &widget.object();
  while (o->parent()) o = o->parent();
  return *o;
}

int sort_order_of(const Widget* widget) {
  const Canvas* canvas = widget->canvas();
  // A widget without a canvas sorts as if its canvas had order 0.
  return canvas ? canvas->sort_order : 0;
}

// Whether a press on this widget belongs to it.
bool takes_pointer(const Widget* w) { return is_focusable(w); }

void drag_slider(Slider& slider, glm::vec2 pointer) {
  const ScreenRect rect = slider.screen_rect();
  // At least 1, so that a slider without width does not divide by zero.
  const float width = std::max(rect.size().x, 1.0f);
  const float t = std::clamp((pointer.x - rect.min.x) / width, 0.0f, 1.0f);
  // With a rectangle from x 100 to 300 and bounds 0 to 10, a pointer at 150 gives t 0.25 and asks
  // for 2.5.
  slider.set_value(slider.min_value + t * (slider.max_value - slider.min_value));
}

}  // namespace

std::vector<Widget*> UiSystem::shown_widgets() const {
  struct Placed {
    int sort_order;
    std::vector<uint64_t> place;
    Widget* widget;
  };
  std::vector<Placed> shown;
  std::vector<const Object*> roots;
  for (Widget* w : widgets_) {
    if (!w->is_shown()) continue;
    shown.push_back({sort_order_of(w), tree_place(*w), w});
    if (std::find(roots.begin(), roots.end(), &root_of(*w)) == roots.end()) roots.push_back(&root_of(*w));
  }
  // Interfaces usually hang from one or a few roots: the scene's list of
  // roots is read only to put several in order.
  if (roots.size() > 1) {
    std::vector<const Object*> in_order;
    for (const Object* root : scene_.roots()) {
      if (std::find(roots.begin(), roots.end(), root) != roots.end()) in_order.push_back(root);
    }
    for (Placed& p : shown) {
      // The 0 that tree_place() left in front gives way to the root's rank, so that trees of
      // different roots do not interleave.
      p.place.front() = uint64_t(std::find(in_order.begin(), in_order.end(), &root_of(*p.widget)) - in_order.begin());
    }
  }
  std::sort(shown.begin(), shown.end(), [](const Placed& a, const Placed& b) {
    // Places compare element by element from the root down, and only decide between widgets of
    // equal sort order.
    return a.sort_order != b.sort_order ? a.sort_order < b.sort_order : a.place < b.place;
  });
  std::vector<Widget*> widgets;
  widgets.reserve(shown.size());
  for (const Placed& p : shown) widgets.push_back(p.widget);
  return widgets;
}

void UiSystem::add(Widget& widget) {
  if (std::find(widgets_.begin(), widgets_.end(), &widget) == widgets_.end()) widgets_.push_back(&widget);
}

void UiSystem::remove(Widget& widget) {
  std::erase(widgets_, &widget);
  // Forgotten here so that release() and type() do not act on a widget that has left.
  if (pressed_.get() == &widget) pressed_.reset();
  if (focused_.get() == &widget) focused_.reset();
}

void UiSystem::fit_interface() {
  Engine* engine = scene_.engine();
  FitFor now{glm::vec2(scene_.system<Screen>().size()), engine ? UiScale::read(engine->preferences()) : 1.0f,
             shown_widgets()};
  if (now == fitted_for_) return;
  InterfaceFit::fit(now.shown, now.screen, now.requested, text_extent_);
  fitted_for_ = std::move(now);
}

void UiSystem::before_tick(float) {
  fit_interface();
  Input& input = scene_.system<Input>();
  // Sticks follow their fingers every frame; the rest waits for the pointer
  // or a text field being edited.
  for (Widget* w : widgets_) {
    if (auto* joystick = dynamic_cast<Joystick*>(w); joystick && joystick->is_shown()) joystick->update(input);
  }
  if (input.mouse_wheel() != 0.0f) scroll_with_wheel(input);
  if (input.pointer_pressed()) navigator_.drop_focus();
  // The keyboard belongs to a field being typed in.
  if (!focused_) {
    if (TextInput* field = navigator_.update(
            input, [this] { return shown_widgets(); }, game_paused(), glm::vec2(scene_.system<Screen>().size()))) {
      field->focus();
      focused_ = Ref<Widget>(field);
      // The Enter that opened the field must not close it again.
      tell_text_field(input);
      return;
    }
  }
  if (input.pointer_pressed() || pressed_ || focused_ || dragged_) {
    const std::vector<Widget*> widgets = input.pointer_pressed() ? shown_widgets() : std::vector<Widget*>{};
    if (input.pointer_pressed() && !input.pointer_over_interface()) press(input, widgets);
    if (Slider* slider = dynamic_cast<Slider*>(pressed_.get()); slider && input.pointer_held() && slider->is_shown()) {
      drag_slider(*slider, input.pointer_position());
    }
    if (input.pointer_held()) drag_list(input);
    if (input.pointer_released()) release(input);
    type(input);
  }
  tell_text_field(input);
}

void UiSystem::click(Button& button) {
  play_sound(scene_, "click", 0.5f);
  button.click();
}

bool UiSystem::game_paused() const {
  Engine* engine = scene_.engine();
  return engine && engine->game_speed().paused();
}

ScrollView* UiSystem::scroll_view_at(glm::vec2 point) const {
  const std::vector<Widget*> widgets = shown_widgets();
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    auto* view = dynamic_cast<ScrollView*>(*it);
    if (view && view->reachable_at(point)) return view;
  }
  return nullptr;
}

void UiSystem::scroll_with_wheel(Input& input) {
  // A notch up shows what lies above.
  if (ScrollView* view = scroll_view_at(input.mouse_position()))
    view->scroll_by(-input.mouse_wheel() * view->wheel_step);
}

void UiSystem::drag_list(Input& input) {
  ScrollView* view = dragged_.get();
  if (!view || !view->is_shown()) return;
  const float moved = input.pointer_position().y - drag_from_.y;
  // A finger that moves further than a small wobble scrolls instead of
  // pressing what it went down on.
  if (!dragging_ && std::abs(moved) < drag_threshold * view->scale()) return;
  if (!dragging_) {
    dragging_ = true;
    if (auto* button = dynamic_cast<Button*>(pressed_.get())) button->set_pressed(false);
    // With nothing pressed any more, release() will neither click nor pick an option.
    pressed_.reset();
  }
  // Measured from where the press began, not from the last frame, so errors do not add up. From
  // offset 100, a move of 60 at scale 2 asks for 130.
  view->scroll_to(drag_start_offset_ + moved / std::max(view->scale(), 1e-6f));
}

void UiSystem::tell_text_field(Input& input) {
  const auto* field = dynamic_cast<const TextInput*>(focused_.get());
  if (field && field->is_shown()) {
    const ScreenRect rect = field->screen_rect();
    input.set_text_field(true, rect.min, rect.max);
  } else {
    input.set_text_field(false, glm::vec2(0.0f), glm::vec2(0.0f));
  }
}

void UiSystem::press(Input& input, const std::vector<Widget*>& widgets) {
  const glm::vec2 at = input.pointer_position();
  pressed_.reset();
  // -1 means that the widget itself was pressed, not an option of its open list.
  pressed_option_ = -1;
  // An open list lies over everything else.
  for (Widget* w : widgets) {
    auto* dropdown = dynamic_cast<Dropdown*>(w);
    if (!dropdown || !dropdown->is_open()) continue;
    for (int i = 0; i < static_cast<int>(dropdown->options.size()); ++i) {
      if (dropdown->option_rect(i).contains(at)) {
        // The search goes on after a match, so where open lists overlap the later widget in the
        // order wins.
        pressed_ = Ref<Widget>(dropdown);
        pressed_option_ = i;
      }
    }
  }
  if (!pressed_) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
      if (takes_pointer(*it) && (*it)->reachable_at(at)) {
        pressed_ = Ref<Widget>(*it);
        break;
      }
    }
  }
  // A press anywhere else closes open lists and ends an edit.
  for (Widget* w : widgets) {
    // The pressed dropdown stays open, because release() still has to pick the option or toggle
    // the list.
    if (auto* dropdown = dynamic_cast<Dropdown*>(w); dropdown && dropdown != pressed_.get()) dropdown->set_open(false);
  }
  if (focused_ && focused_.get() != pressed_.get()) {
    if (auto* field = dynamic_cast<TextInput*>(focused_.get())) field->end_edit();
    focused_.reset();
  }
  // A press on a list may become a drag that scrolls it.
  dragging_ = false;
  // Looked up apart from pressed_: a press on a button inside a list records both, and drag_list()
  // decides later which one counts.
  dragged_ = Ref<ScrollView>(scroll_view_at(at));
  if (dragged_) {
    drag_from_ = at;
    drag_start_offset_ = dragged_->offset;
    input.set_pointer_over_interface(true);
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
  dragged_.reset();
  dragging_ = false;
  Widget* widget = pressed_.get();
  const int option = pressed_option_;
  pressed_.reset();
  pressed_option_ = -1;
  if (!widget) return;
  const glm::vec2 at = input.pointer_position();
  if (auto* button = dynamic_cast<Button*>(widget)) {
    button->set_pressed(false);
    if (button->is_shown() && button->interactable && button->reachable_at(at)) click(*button);
  } else if (auto* toggle = dynamic_cast<Toggle*>(widget)) {
    if (toggle->is_shown() && toggle->interactable && toggle->reachable_at(at)) toggle->flip();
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
  // A field that was hidden or disabled during the edit ends it at once, before this frame's text
  // reaches it.
  if (!field->is_shown() || !field->interactable) {
    field->end_edit();
    focused_.reset();
    return;
  }
  field->type(input.typed_text());
  if (input.key_pressed(Key::backspace)) field->erase_last();
  // Handled last, so text typed in the same frame still belongs to the finished edit.
  if (input.key_pressed(Key::enter)) {
    field->end_edit();
    focused_.reset();
  }
}

}  // namespace fm
