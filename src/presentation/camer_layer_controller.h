#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Camera;
class SkyMaterial;

// Underground (the player inside the hill, see nest/underground.h) its
// camera gets the dark sky and stops drawing the surface layer; above it,
// the surface returns.
class Camer_Layer_Controller : public Component {
 public:
  Ref<Object> player;
  Ref<Camera> camera;  // the own camera
  Ref<SkyMaterial> skybox;
  Ref<SkyMaterial> skybox_default;

  void on_create() override;
  void tick() override;
};

}  // namespace fm
