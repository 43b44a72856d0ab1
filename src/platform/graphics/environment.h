#pragma once
#include <glm/vec3.hpp>

#include "platform/core/ref.h"
#include "platform/core/scene_system.h"
#include "platform/graphics/sky_material.h"

namespace fm {

// The scene's lighting and sky. Game code swaps `sky` (the surface sky and
// the underground one); with none set, a plain daylight sky is drawn.
class Environment : public SceneSystem {
 public:
  Ref<SkyMaterial> sky;
};

}  // namespace fm
