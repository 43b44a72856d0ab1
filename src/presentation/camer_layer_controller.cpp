#include "presentation/camer_layer_controller.h"

#include "nest/underground.h"
#include "platform/camera/camera.h"
#include "platform/content/type_builder.h"
#include "platform/core/layers.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/graphics/environment.h"

namespace fm {

FM_COMPONENT(Camer_Layer_Controller) {
  type.field("player", &Camer_Layer_Controller::player).field("skybox", &Camer_Layer_Controller::skybox);
}

void Camer_Layer_Controller::on_create() {
  camera = object().get_component<Camera>();
  // Saved before any tick replaces the shared sky, or there would be nothing to restore above
  // ground.
  skybox_default = scene().system<Environment>().sky;
}

void Camer_Layer_Controller::tick() {
  if (!player) return;
  const bool underground = is_underground(player->position());
  scene().system<Environment>().sky = underground ? skybox : skybox_default;
  if (Camera* c = camera.get()) c->set_layer_shown(layers::surface, !underground);
}

}  // namespace fm
