#pragma once
#include <vector>

#include "platform/ref.h"
#include "platform/scene_system.h"
#include "platform/ui/widget.h"

namespace fm {

class Scene;
class Input;

// Brings the pointer to the interface once a frame, before the ticks:
// presses, clicks, drags, drop-down lists, the keyboard for text fields and
// the on-screen joysticks. Widgets make it when they are created.
class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(scene) {}

  // Every shown widget in drawing order: canvases by sort order, then the
  // object tree depth first (later draws over earlier).
  std::vector<Widget*> shown_widgets() const;

  // Widgets enter when created and leave when destroyed, so that a frame
  // looks at the interface only, never at the rest of the scene.
  void add(Widget& widget);
  void remove(Widget& widget);

  void before_tick(float frame_time) override;

 private:
  void press(Input& input, const std::vector<Widget*>& widgets);
  void release(Input& input);
  void type(Input& input);

  Scene& scene_;
  std::vector<Widget*> widgets_;  // in the order they were created
  Ref<Widget> pressed_;
  int pressed_option_ = -1;
  Ref<Widget> focused_;
};

}  // namespace fm
