#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace fm {

// What the background looks like, and the fog that fades the world into it.
// Content keeps one per look (the surface sky, the underground dark); the
// scene shows the one its Environment names.
class SkyMaterial : public Component {
 public:
  glm::vec3 top_color{0.30f, 0.52f, 0.86f};
  glm::vec3 horizon_color{0.72f, 0.82f, 0.92f};
  glm::vec3 ground_color{0.42f, 0.40f, 0.36f};
  float sun_size = 1.0f;       // 0: no sun disc
  float fog_density = 0.006f;  // per metre, squared falloff
  // The sky the scene starts with (the first such material found).
  bool scene_default = false;

  void on_create() override;
};

}  // namespace fm
