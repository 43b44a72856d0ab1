#include "platform/terrain/stand_on_terrain.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/terrain/terrain.h"

namespace fm {

FM_COMPONENT(StandOnTerrain) { type.field("offset", &StandOnTerrain::offset, in_range(-1e4, 1e4)); }

void StandOnTerrain::on_create() {
  const Terrain* terrain = scene().find_component<Terrain>();
  if (!terrain) return;
  glm::vec3 p = object().position();
  p.y = terrain->height_at(p) + offset;
  object().set_position(p);
}

}  // namespace fm
