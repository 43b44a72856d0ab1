#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/content/handler.h"
#include "platform/ui/widget.h"

namespace fm {

// A line of text the player types: a press on it gives it the keyboard;
// Enter or a press elsewhere ends the edit.
class TextInput : public Widget {
 public:
  TextInput() = default;
  TextInput(const TextInput& other);

  std::string text;
  std::string placeholder;
  int character_limit = 0;  // 0: no limit
  // What a controller fills an empty field with, translated: it has no keys.
  std::string suggestion;
  bool interactable = true;
  std::vector<Handler> on_end_edit;

  bool is_focused() const { return focused_; }
  void focus() { focused_ = true; }
  void end_edit();
  // Appends typed UTF-8 text within the limit.
  void type(const std::string& typed);
  void erase_last();
  void add_end_edit_handler(std::function<void(const std::string&)> handler) {
    code_handlers_.push_back(std::move(handler));
  }

 private:
  std::vector<std::function<void(const std::string&)>> code_handlers_;
  bool focused_ = false;
};

}  // namespace fm
