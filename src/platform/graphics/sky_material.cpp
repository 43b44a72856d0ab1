#include "platform/graphics/sky_material.h"

#include "platform/content/type_builder.h"
#include "platform/core/scene.h"
#include "platform/graphics/environment.h"

namespace fm {

FM_COMPONENT(SkyMaterial) {
  type.field("top_color", &SkyMaterial::top_color, in_range(0, 10))
      .field("horizon_color", &SkyMaterial::horizon_color, in_range(0, 10))
      .field("ground_color", &SkyMaterial::ground_color, in_range(0, 10))
      .field("sun_size", &SkyMaterial::sun_size, in_range(0, 180))
      .field("fog_density", &SkyMaterial::fog_density, in_range(0, 10))
      .field("scene_default", &SkyMaterial::scene_default);
}

void SkyMaterial::on_create() {
  Environment& environment = scene().system<Environment>();
  // Only an empty slot is filled, so a sky that is already set stays and later defaults change
  // nothing.
  if (scene_default && !environment.sky) environment.sky = Ref<SkyMaterial>(this);
}

}  // namespace fm
