#include "presentation/camer_layer_controller.h"

#include "platform/camera/camera.h"
#include "platform/content/type_builder.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/graphics/environment.h"

namespace fm {

namespace {
constexpr float underground_z = 15.0f;
}

FM_COMPONENT(Camer_Layer_Controller) {
  type.field("player", &Camer_Layer_Controller::player).field("skybox", &Camer_Layer_Controller::skybox);
}

void Camer_Layer_Controller::on_create() {
  camera = object().get_component<Camera>();
  skybox_default = scene().system<Environment>().sky;
}

void Camer_Layer_Controller::tick() {
  if (!player) return;
  const bool underground = player->position().z <= underground_z;
  scene().system<Environment>().sky = underground ? skybox : skybox_default;
  if (Camera* c = camera.get()) c->set_layer_shown(layers::surface, !underground);
}

}  // namespace fm
