#pragma once
#include <functional>
#include <vector>

#include "platform/content/handler.h"
#include "platform/ui/widget.h"

namespace fm {

// A value between two bounds, dragged left and right with the pointer.
class Slider : public Widget {
 public:
  Slider() = default;
  Slider(const Slider& other);

  float min_value = 0.0f;
  float max_value = 1.0f;
  bool whole_numbers = false;
  bool interactable = true;
  float value = 0.0f;
  std::vector<Handler> on_value_changed;

  // Clamps (and rounds for whole numbers); handlers run when it changed.
  void set_value(float value);
  // Sets it without calling handlers (loading settings).
  void set_value_quietly(float value);
  float normalized_value() const;
  void add_change_handler(std::function<void(float)> handler) { code_handlers_.push_back(std::move(handler)); }

 private:
  float constrain(float value) const;
  std::vector<std::function<void(float)>> code_handlers_;
};

}  // namespace fm
