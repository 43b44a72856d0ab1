/*
 * Looks up the player and its own renderer once at creation, then switches the renderer by
 * distance each tick. A distance of exactly 6 still draws, and without either reference nothing
 * changes.
 */
#include "presentation/mesh_update.h"

#include <glm/geometric.hpp>

#include "platform/graphics/model_renderer.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/type_builder.h"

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
