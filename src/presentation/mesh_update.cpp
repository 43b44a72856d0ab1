#include "presentation/mesh_update.h"

#include <glm/geometric.hpp>

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/graphics/model_renderer.h"

namespace fm {

FM_COMPONENT(mesh_update) {}

void mesh_update::on_create() {
  player = scene().find("player");
  renderer = object().get_component<ModelRenderer>();
}

void mesh_update::tick() {
  if (!player || !renderer) return;
  renderer->enabled = glm::distance(player->position(), object().position()) <= shown_distance;
}

}  // namespace fm
