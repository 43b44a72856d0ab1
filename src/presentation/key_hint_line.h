#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class KeyShortcut;
class Text;

// A line of key hints on the same object's text ("W/A/S/D …  空格 跳  F …
// R …  T …"), its keys the ones the player bound: the movement keys and
// the shortcuts of the bite, eat and talk buttons. Each part of the line
// (parts lie two spaces apart) begins with its key; a part whose key the
// player moved shows the new one. While every key is the first one the
// line is the content's, translated as any text.
class KeyHintLine : public Component {
 public:
  Ref<KeyShortcut> bite, eat, talk;

  void on_create() override;
  void tick() override;

 private:
  // The line with the bound keys; empty while every key is the first.
  std::string bound_line() const;

  Text* text_ = nullptr;
  std::string content_text_;
};

}  // namespace fm
