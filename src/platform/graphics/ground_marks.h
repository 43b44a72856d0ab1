#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/component.h"

namespace fm {

// One mark lying on the ground.
struct GroundMark {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // the ground's up at the mark
  glm::vec3 direction{0.0f};           // along the ground; zero: a plain spot, else an arrow
  glm::vec4 color{1.0f};               // alpha: how strongly it shows
};

// Spots and arrows laid flat on the ground, all drawn in one instanced
// call however many there are. Game code refills `marks` as what they
// stand for changes; cameras that show the object's layer draw them over
// the world, softly blended so that crowded marks read as a heat map.
class GroundMarks : public Component {
 public:
  float size = 1.2f;  // metres across, seen from close by
  // Far from the camera marks grow, up to this many times their size, so
  // that a trail still reads from high above.
  float far_growth = 4.0f;
  // The distance at which marks start to grow.
  float growth_distance = 20.0f;
  std::vector<GroundMark> marks;
};

}  // namespace fm
