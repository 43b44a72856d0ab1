#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/content/handler.h"
#include "platform/ui/widget.h"

namespace fm {

// A choice among option texts: a click opens the list below it, a click on
// an option picks it.
class Dropdown : public Widget {
 public:
  Dropdown() = default;
  Dropdown(const Dropdown& other);

  std::vector<std::string> options;
  int value = 0;  // the chosen option's index
  bool interactable = true;
  std::vector<Handler> on_value_changed;

  void set_value(int index);  // clamped; handlers run when it changed
  void clear_options() {
    options.clear();
    value = 0;
  }
  void add_options(const std::vector<std::string>& texts) { options.insert(options.end(), texts.begin(), texts.end()); }
  void add_change_handler(std::function<void(int)> handler) { code_handlers_.push_back(std::move(handler)); }
  bool is_open() const { return open_; }
  void set_open(bool open) { open_ = open; }
  // The rectangle of option `index` in the open list.
  ScreenRect option_rect(int index) const;

 private:
  std::vector<std::function<void(int)>> code_handlers_;
  bool open_ = false;
};

}  // namespace fm
