#pragma once
#include <functional>
#include <vector>

#include "platform/content/handler.h"
#include "platform/ui/widget.h"

namespace fm {

// A box that is ticked or not: a click (press and release on it) flips
// it. Its label is the text of its first child, laid out by the content.
class Toggle : public Widget {
 public:
  Toggle() = default;
  // Copies keep the content's handlers, not those added by code.
  Toggle(const Toggle& other);

  bool is_on = false;
  bool interactable = true;
  std::vector<Handler> on_value_changed;

  // Handlers run when the value changed.
  void set_on(bool on);
  void flip() { set_on(!is_on); }
  void add_change_handler(std::function<void(bool)> handler) { code_handlers_.push_back(std::move(handler)); }

 private:
  std::vector<std::function<void(bool)>> code_handlers_;
};

}  // namespace fm
