#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_system.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/interface_fit.h"
#include "platform/ui/widget.h"

namespace fm {

class Scene;
class Input;
class ScrollView;
class Button;

// Brings the pointer to the interface once a frame, before the ticks:
// presses, clicks, drags, drop-down lists, the keyboard for text fields and
// the on-screen joysticks. Widgets make it when they are created.
class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(scene), navigator_([this](Button& button) { click(button); }) {}

  // Every shown widget in drawing order: canvases by sort order, then the
  // object tree depth first (later draws over earlier).
  std::vector<Widget*> shown_widgets() const;

  // Widgets enter when created and leave when destroyed, so that a frame
  // looks at the interface only, never at the rest of the scene.
  void add(Widget& widget);
  void remove(Widget& widget);

  void before_tick(float frame_time) override;
  // Sizes every canvas by the player's interface size, as far as the
  // screen has room (InterfaceFit); again only when what is shown, the
  // screen or the size changed. Before the ticks and before each drawing.
  void fit_interface();
  // How the drawing measures a text's letters, for the fit.
  void set_text_extent(TextExtent extent) { text_extent_ = std::move(extent); }
  // The widget a controller or the keyboard has the focus on, drawn with a
  // ring; null while the pointer drives the interface.
  Widget* navigation_focus() const { return navigator_.focus(); }

 private:
  void press(Input& input, const std::vector<Widget*>& widgets);
  void release(Input& input);
  void type(Input& input);
  ScrollView* scroll_view_at(glm::vec2 point) const;
  void scroll_with_wheel(Input& input);
  void drag_list(Input& input);
  // Tells the window whether a field wants the keyboard, and where it is.
  void tell_text_field(Input& input);

  // Pixels (at scale 1) a press may wobble before it becomes a drag.
  static constexpr float drag_threshold = 12.0f;

  bool game_paused() const;
  // A press of the player's, with the interface's click.
  void click(Button& button);

  // What the last fit was made for.
  struct FitFor {
    glm::vec2 screen{0.0f};
    float requested = 0.0f;
    std::vector<Widget*> shown;
    bool operator==(const FitFor&) const = default;
  };

  Scene& scene_;
  FitFor fitted_for_;
  TextExtent text_extent_;
  FocusNavigator navigator_;
  std::vector<Widget*> widgets_;  // in the order they were created
  Ref<Widget> pressed_;
  int pressed_option_ = -1;
  Ref<Widget> focused_;
  Ref<ScrollView> dragged_;  // the list the pointer went down on
  bool dragging_ = false;
  glm::vec2 drag_from_{0.0f};
  float drag_start_offset_ = 0.0f;
};

}  // namespace fm
