#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Slider;
class Text;

// The caption of a radius slider: "半径为: " and the value as a whole number.
class Slider_Change : public Component {
 public:
  Ref<Slider> slider;
  void change_text(Text* txt);
  // The caption for a value; halves round to the even neighbour.
  static std::string caption(float value);
};

}  // namespace fm
