#pragma once
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/ref.h"

namespace fm {

class AntColony;
class Camera;
class Object;
class Scene;

// What lives in the nest, drawn over the nest view's map: a dot for every
// ant, the queen, each larva and egg, and a larger one for the player's
// own ant. The dots keep the same size on screen at every zoom, so that a
// small dark ant on dark earth can still be told from far above.
class NestMapDots {
 public:
  // Makes the dots from `dot` (a template) and places them.
  void show(Scene& scene, const Object& dot, AntColony* colony, const Camera& camera);
  // Follows what moved, and the camera's height and field of view.
  void update(const Camera& camera);
  void hide();

 private:
  struct Dot {
    Ref<Object> marker;
    Ref<Object> target;
    float pixels;  // the dot's width on screen
  };
  void add(Scene& scene, const Object& dot, Object* target, glm::vec4 color, float pixels);
  std::vector<Dot> dots_;
};

}  // namespace fm
