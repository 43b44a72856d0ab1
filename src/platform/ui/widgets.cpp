#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/text/unicode_text.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"

namespace fm {

FM_COMPONENT(Widget) {
  type.field("anchor", &Widget::anchor, in_range(-100, 100)).field("size", &Widget::size, in_range(-1e5, 1e5));
}
FM_COMPONENT(Canvas) {
  type.field("reference_resolution", &Canvas::reference_resolution, in_range(1, 1e5))
      .field("match", &Canvas::match, in_range(0, 1))
      .field("sort_order", &Canvas::sort_order);
}
FM_COMPONENT(Text) {
  type.inherit<Widget>()
      .field("text", &Text::text)
      .field("font_size", &Text::font_size, in_range(1, 1000))
      .field("color", &Text::color, in_range(0, 1))
      .field("alignment", &Text::alignment, in_range(0, 2))
      .field("number_column", &Text::number_column, in_range(0, 1e4))
      .field("translate", &Text::translate);
}
FM_COMPONENT(Image) {
  type.inherit<Widget>()
      .field("color", &Image::color, in_range(0, 1))
      .field("sprite", &Image::sprite, one_of(Image::sprite_names))
      .field("fill_amount", &Image::fill_amount, in_range(0, 1))
      .field("fill_method", &Image::fill_method, in_range(0, 2));
}
FM_COMPONENT(Button) {
  type.inherit<Widget>()
      .field("interactable", &Button::interactable)
      .field("on_click", &Button::on_click)
      .field("color", &Button::color, in_range(0, 1))
      .field("goes_back", &Button::goes_back)
      .operation("click", &Button::click);
}
FM_COMPONENT(Slider) {
  type.inherit<Widget>()
      .field("min_value", &Slider::min_value)
      .field("max_value", &Slider::max_value)
      .field("whole_numbers", &Slider::whole_numbers)
      .field("interactable", &Slider::interactable)
      .field("value", &Slider::value)
      .field("on_value_changed", &Slider::on_value_changed);
}
FM_COMPONENT(Dropdown) {
  type.inherit<Widget>()
      .field("options", &Dropdown::options)
      .field("value", &Dropdown::value)
      .field("interactable", &Dropdown::interactable)
      .field("on_value_changed", &Dropdown::on_value_changed);
}
FM_COMPONENT(TextInput) {
  type.inherit<Widget>()
      .field("text", &TextInput::text)
      .field("placeholder", &TextInput::placeholder)
      .field("suggestion", &TextInput::suggestion)
      .field("character_limit", &TextInput::character_limit, at_least(0))
      .field("interactable", &TextInput::interactable)
      .field("on_end_edit", &TextInput::on_end_edit);
}
FM_COMPONENT(Toggle) {
  type.inherit<Widget>()
      .field("is_on", &Toggle::is_on)
      .field("interactable", &Toggle::interactable)
      .field("on_value_changed", &Toggle::on_value_changed)
      .operation("flip", &Toggle::flip);
}
FM_COMPONENT(ScrollView) {
  type.inherit<Widget>()
      .field("offset", &ScrollView::offset, at_least(0))
      .field("wheel_step", &ScrollView::wheel_step, in_range(0, 1e4))
      .field("bottom_margin", &ScrollView::bottom_margin, in_range(0, 1e4));
}
FM_COMPONENT(Joystick) {
  type.inherit<Widget>()
      .field("axis_name", &Joystick::axis_name)
      .field("knob_travel", &Joystick::knob_travel, in_range(0, 1e4));
}

// --- layout ----------------------------------------------------------------

namespace {

// An object without a scene, or a scene without a Screen, is laid out for the default size, so
// layout works without a window.
glm::vec2 screen_of(const Object& object) {
  const Screen* screen = object.scene() ? object.scene()->find_system<Screen>() : nullptr;
  return glm::vec2(screen ? screen->size() : Screen::default_size);
}

// What a canvas covers: the screen, less the bands a phone keeps for itself.
ScreenRect canvas_rect_of(const Object& object) {
  const SafeArea* safe = object.scene() ? object.scene()->find_system<SafeArea>() : nullptr;
  const glm::vec2 screen = screen_of(object);
  return safe ? safe->rect_on(screen) : ScreenRect{glm::vec2(0.0f), screen};
}

// The rectangle of an object in the widget tree, and its scale.
ScreenRect rect_of(const Object& object, float scale) {
  if (object.get_component<Canvas>()) return canvas_rect_of(object);
  const ScreenRect parent = object.parent() ? rect_of(*object.parent(), scale) : canvas_rect_of(object);
  glm::vec2 offset = glm::vec2(object.local_position()) * scale;
  if (const ScrollView* view = object.parent() ? object.parent()->get_component<ScrollView>() : nullptr) {
    offset.y += view->offset * scale;
  }
  const Widget* widget = object.get_component<Widget>();
  if (!widget) return {parent.min + offset, parent.max + offset};
  const glm::vec2 parent_size = parent.size();
  glm::vec2 size = widget->size * scale;
  for (int axis = 0; axis < 2; ++axis) {
    if (widget->size[axis] <= 0.0f) size[axis] = std::max(0.0f, parent_size[axis] + widget->size[axis] * scale);
  }
  const glm::vec2 centre = parent.min + widget->anchor * parent_size + offset;
  return {centre - size * 0.5f, centre + size * 0.5f};
}

}  // namespace

float Canvas::scale_for(glm::vec2 screen) const {
  // Keeps the divisions below from meeting a zero or negative reference size.
  const glm::vec2 reference = glm::max(reference_resolution, glm::vec2(1.0f));
  const float by_width = std::log2(screen.x / reference.x);
  const float by_height = std::log2(screen.y / reference.y);
  // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 with match 0.5
  // give 2^0 = 1, which the limit below then brings down to 0.5.
  const float blended = std::exp2(by_width + (by_height - by_width) * std::clamp(match, 0.0f, 1.0f));
  // Never larger than lets the whole reference layout fit, so that small
  // windows (1024x600) and phone shapes keep every widget on screen.
  return std::min({blended, screen.x / reference.x, screen.y / reference.y});
}

// May be null for a widget outside a canvas; scale() then takes one unit as one pixel.
Canvas* Widget::canvas() const { return object().get_component_in_parent<Canvas>(); }

float Widget::scale() const {
  const Canvas* c = canvas();
  return c ? c->scale_for(canvas_rect_of(object()).size()) * c->interface_factor : 1.0f;
}

ScreenRect Widget::screen_rect() const { return rect_of(object(), scale()); }

ScreenRect Widget::drawn_rect() const {
  const ScreenRect laid = screen_rect();
  const ScreenRect canvas = canvas_rect_of(object());
  constexpr float pixel = 0.5f;
  const bool covers_canvas = glm::all(glm::lessThan(glm::abs(laid.min - canvas.min), glm::vec2(pixel))) &&
                             glm::all(glm::lessThan(glm::abs(laid.max - canvas.max), glm::vec2(pixel)));
  return covers_canvas ? ScreenRect{glm::vec2(0.0f), screen_of(object())} : laid;
}

std::optional<ScreenRect> Widget::clip_rect() const {
  std::optional<ScreenRect> clip;
  // The walk starts at the parent, so a scroll view is not cut by its own window, only by views
  // around it.
  for (const Object* o = object().parent(); o; o = o->parent()) {
    const ScrollView* view = o->get_component<ScrollView>();
    if (!view) continue;
    const ScreenRect r = view->screen_rect();
    // Nested views leave only their overlap. If they don't overlap, min exceeds max on some axis
    // and contains() is false for each point, so the widget can't be pressed.
    clip = clip ? ScreenRect{glm::max(clip->min, r.min), glm::min(clip->max, r.max)} : r;
  }
  return clip;
}

bool Widget::reachable_at(glm::vec2 point) const {
  if (!screen_rect().contains(point)) return false;
  const std::optional<ScreenRect> clip = clip_rect();
  return !clip || clip->contains(point);
}

bool Widget::is_shown() const {
  if (!is_active_and_enabled()) return false;
  // The widget's own object is included, and the walk goes on past the nearest canvas, so
  // disabling an outer canvas hides the nested ones too.
  for (const Object* o = &object(); o; o = o->parent()) {
    if (const Canvas* c = o->get_component<Canvas>(); c && !c->enabled) return false;
  }
  return true;
}

void Widget::on_create() { scene().system<UiSystem>(scene()).add(*this); }

// Uses find_system, not system, so that leaving does not create an interface system just to remove
// a widget from it.
void Widget::on_destroy() {
  if (UiSystem* ui = scene().find_system<UiSystem>()) ui->remove(*this);
}

// Moves by the difference from the present centre, so anchor, parent and scroll offset need no
// separate handling. At scale 2, going from x 100 to x 140 adds 20 to the local x. The depth is
// kept.
void Widget::set_screen_position(glm::vec2 pixels) {
  const glm::vec2 now = screen_rect().centre();
  const glm::vec2 move = (pixels - now) / std::max(scale(), 1e-6f);
  glm::vec3 local = object().local_position();
  object().set_local_position({local.x + move.x, local.y + move.y, local.z});
}

// --- scroll view ---------------------------------------------------------------

namespace {
// The lowest bottom edge of the shown widgets below `object`, in pixels.
void lowest_edge(const Object& object, float& lowest) {
  // Takes the minimum over the whole subtree into `lowest`, which the caller must set beforehand.
  // An inactive child is skipped together with everything below it.
  for (const Object* child : object.children()) {
    if (!child->is_active_self()) continue;
    for (const auto& component : child->components()) {
      // The cast finds each kind of widget, as they all derive from Widget.
      if (const auto* widget = dynamic_cast<const Widget*>(component.get())) {
        lowest = std::min(lowest, widget->screen_rect().min.y);
      }
    }
    lowest_edge(*child, lowest);
  }
}
}  // namespace

float ScrollView::max_offset() const {
  const ScreenRect view = screen_rect();
  const float s = std::max(scale(), 1e-6f);
  float lowest = view.max.y;
  lowest_edge(object(), lowest);
  // The edges found are where the children are now, `offset` above where
  // they are laid out.
  const float laid_out = lowest - offset * s;
  // Example: view bottom at 100, scale 2, offset 30 and lowest edge now at 80. Laid out, that edge
  // is at 80 - 60 = 20, so (100 - 20) / 2 = 40 units are hidden, plus the bottom margin. Content
  // that fits gets no margin and so does not scroll.
  return std::max(0.0f, (view.min.y - laid_out) / s + (laid_out < view.min.y ? bottom_margin : 0.0f));
}

void ScrollView::scroll_to(float units) { offset = std::clamp(units, 0.0f, max_offset()); }

// --- button ------------------------------------------------------------------

Button::Button(const Button& other)
    : Widget(other),
      interactable(other.interactable),
      on_click(other.on_click),
      color(other.color),
      goes_back(other.goes_back) {}

// Does not look at `interactable`; a call from code runs the handlers even when that is false.
void Button::click() {
  for (const Handler& handler : on_click) handler.invoke();
  // A handler may add another; run those present now.
  const auto handlers = code_handlers_;
  for (const auto& handler : handlers) handler();
}

// The label is the Text on the first child object, so the order of children matters. Without one,
// this returns an empty string and set_label does nothing.
std::string Button::label() const {
  const Object* first = object().child(0);
  const Text* text = first ? first->get_component<Text>() : nullptr;
  return text ? text->text : std::string();
}

void Button::set_label(const std::string& text) {
  Object* first = object().child(0);
  if (Text* t = first ? first->get_component<Text>() : nullptr) t->text = text;
}

// --- slider ------------------------------------------------------------------

Slider::Slider(const Slider& other)
    : Widget(other),
      min_value(other.min_value),
      max_value(other.max_value),
      whole_numbers(other.whole_numbers),
      interactable(other.interactable),
      value(other.value),
      on_value_changed(other.on_value_changed) {}

std::string translated(const Component& component, const std::string& text) {
  const Engine* engine = component.scene().engine();
  return engine ? engine->language().translate(text) : text;
}

std::string Text::shown_text() const { return translate ? translated(*this, text) : text; }

float Slider::constrain(float v) const {
  // The ends may be given in reverse, such as 10 to 0; std::clamp requires the lower one first.
  const float low = std::min(min_value, max_value);
  const float high = std::max(min_value, max_value);
  v = std::clamp(v, low, high);
  return whole_numbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
  v = constrain(v);
  // Compared after constraining, so dragging on beyond an end does not notify again. It also stops
  // a handler that sets the same value from recursing.
  if (v == value) return;
  value = v;
  for (const Handler& handler : on_value_changed) handler.invoke();
  const auto handlers = code_handlers_;
  // Passes the stored value rather than `v`, so if an earlier handler changed it, later ones get
  // the newer value.
  for (const auto& handler : handlers) handler(value);
}

void Slider::set_value_quietly(float v) { value = constrain(v); }

// Also holds for reversed ends: from 10 to 0, a value of 7 gives -3 / -10 = 0.3. Equal ends give 0
// instead of a division by zero.
float Slider::normalized_value() const {
  return max_value == min_value ? 0.0f : (value - min_value) / (max_value - min_value);
}

// --- drop-down ---------------------------------------------------------------

Dropdown::Dropdown(const Dropdown& other)
    : Widget(other),
      options(other.options),
      value(other.value),
      interactable(other.interactable),
      on_value_changed(other.on_value_changed) {}

void Dropdown::set_value(int index) {
  // With three options an index of 9 becomes 2 and -1 becomes 0. An empty list takes 0, since
  // clamping to an upper bound of -1 would be invalid.
  index = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  if (index == value) return;
  value = index;
  for (const Handler& handler : on_value_changed) handler.invoke();
  const auto handlers = code_handlers_;
  for (const auto& handler : handlers) handler(value);
}

// Options have the header's size and stack downwards from it. For a header from y 200 to 240,
// option 1 lies two heights lower, from 120 to 160. The index is not checked against the list.
ScreenRect Dropdown::option_rect(int index) const {
  const ScreenRect header = screen_rect();
  const float height = header.size().y;
  const glm::vec2 down{0.0f, height * static_cast<float>(index + 1)};
  return {header.min - down, header.max - down};
}

// --- toggle ------------------------------------------------------------------

Toggle::Toggle(const Toggle& other)
    : Widget(other), is_on(other.is_on), interactable(other.interactable), on_value_changed(other.on_value_changed) {}

void Toggle::set_on(bool on) {
  if (on == is_on) return;
  is_on = on;
  for (const Handler& handler : on_value_changed) handler.invoke();
  const auto handlers = code_handlers_;
  for (const auto& handler : handlers) handler(is_on);
}

// --- text input ----------------------------------------------------------------

TextInput::TextInput(const TextInput& other)
    : Widget(other),
      text(other.text),
      placeholder(other.placeholder),
      character_limit(other.character_limit),
      suggestion(other.suggestion),
      interactable(other.interactable),
      on_end_edit(other.on_end_edit) {}

void TextInput::type(const std::string& typed) {
  for (size_t i = 0; i < typed.size();) {
    const size_t length = utf8_character_or_replacement(typed, i).length;
    if (character_limit > 0 && utf8_length(text) >= static_cast<size_t>(character_limit)) return;
    text += typed.substr(i, length);
    i += length;
  }
}

void TextInput::erase_last() {
  if (!text.empty()) text.erase(utf8_character_start(text, text.size() - 1));
}

void TextInput::end_edit() {
  if (!focused_) return;
  // Cleared before the handlers run, so one that calls end_edit again returns at once.
  focused_ = false;
  for (const Handler& handler : on_end_edit) handler.invoke();
  const auto handlers = code_handlers_;
  for (const auto& handler : handlers) handler(text);
}

// --- joystick ------------------------------------------------------------------

void Joystick::follow(Input& input, glm::vec2 position) {
  const ScreenRect rect = screen_rect();
  // For a joystick 200 pixels wide and knob_travel 0.5, the full throw is 100 pixels: a pointer 50
  // to the right gives 0.5, one 300 to the right is cut to length 1. The floor of one pixel avoids
  // dividing by zero.
  const float travel = std::max(rect.size().x * knob_travel, 1.0f);
  glm::vec2 offset = (position - rect.centre()) / travel;
  if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
  // A press away from the centre moves the knob in its first frame; `began` is kept then so that
  // listeners don't miss the start.
  if (offset != value_ && phase_ != TouchPhase::began) phase_ = TouchPhase::moved;
  value_ = offset;
  (void)input;
}

void Joystick::update(Input& input) {
  const ScreenRect rect = screen_rect();
  if (!held_) {
    // A new finger on it, or the mouse pressed on it, takes the knob.
    for (const Touch& t : input.touches()) {
      if (t.phase == TouchPhase::began && rect.contains(t.position)) {
        held_ = true;
        by_mouse_ = false;
        finger_ = t.finger;
        phase_ = TouchPhase::began;
        break;
      }
    }
    // The mouse is considered only while no finger is down, so a touch is not also taken as a
    // mouse press.
    if (!held_ && input.touch_count() == 0 && input.pointer_pressed() && rect.contains(input.pointer_position())) {
      held_ = true;
      by_mouse_ = true;
      phase_ = TouchPhase::began;
    }
    if (held_) input.set_pointer_over_interface(true);
  } else {
    phase_ = TouchPhase::stationary;
  }
  if (held_) {
    // Stays false if the held finger is no longer among the touches, so a lost finger releases the
    // knob as a lifted one does.
    bool still = false;
    if (by_mouse_) {
      still = input.mouse_button(1);
      follow(input, input.mouse_position());
    } else {
      for (const Touch& t : input.touches()) {
        if (t.finger != finger_) continue;
        still = t.phase != TouchPhase::ended && t.phase != TouchPhase::canceled;
        follow(input, t.position);
      }
    }
    if (!still) {
      held_ = false;
      phase_ = TouchPhase::ended;
      // Must come after follow, which has just stored the last position; the knob thus ends at the
      // centre.
      value_ = glm::vec2(0.0f);
    }
  }
  input.set_joystick(axis_name, value_, phase_);
  input.call_joystick_handlers(axis_name, value_, phase_);
}

void Joystick::on_destroy() {
  Widget::on_destroy();
  // Resets the axis so that it does not keep its last deflection once the joystick is gone.
  if (Input* input = scene().find_system<Input>()) input->set_joystick(axis_name, glm::vec2(0.0f), TouchPhase::ended);
}

}  // namespace fm
