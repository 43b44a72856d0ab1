#pragma once
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Image;

// A two-colour toggle button: each click swaps its image between the
// colour it started with and `selcted_color`.
class Color_Changer : public Component {
 public:
  Ref<Image> btn_image;
  glm::vec4 color_default{1.0f};
  glm::vec4 selcted_color{0.0f, 1.0f, 0.0f, 1.0f};

  void on_create() override;
  void clicked();
};

}  // namespace fm
