#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/content/handler.h"
#include "platform/ui/widget.h"

namespace fm {

// Clicked by pressing and releasing the primary pointer on it while it is
// shown and interactable. Its label is the text of its first child.
class Button : public Widget {
 public:
  Button() = default;
  // Copies keep the content's handlers but not those added by code, which
  // belong to whoever added them.
  Button(const Button& other);

  bool interactable = true;
  std::vector<Handler> on_click;
  glm::vec4 color{0.18f, 0.2f, 0.24f, 0.9f};  // used when the object has no Image
  // The way back of its screen: what a controller's B presses.
  bool goes_back = false;

  void add_click_handler(std::function<void()> handler) { code_handlers_.push_back(std::move(handler)); }
  void clear_click_handlers() { code_handlers_.clear(); }
  // Drops every handler, the content's too, and keeps this one only: for
  // buttons whose meaning changes each time a panel is filled.
  void replace_click_handlers(std::function<void()> handler) {
    on_click.clear();
    code_handlers_.clear();
    code_handlers_.push_back(std::move(handler));
  }
  // Runs the content's handlers, then the code's.
  void click();
  // False for a button that only keeps presses from what lies under it.
  bool has_handlers() const { return !on_click.empty() || !code_handlers_.empty(); }
  std::string label() const;
  void set_label(const std::string& text);
  bool is_pressed() const { return pressed_; }
  void set_pressed(bool pressed) { pressed_ = pressed; }

 private:
  std::vector<std::function<void()>> code_handlers_;
  bool pressed_ = false;
};

}  // namespace fm
