#include "player/health_bar.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "player/player_brain.h"

namespace fm {

FM_COMPONENT(Health_Bar) {
  type.field("player", &Health_Bar::player)
      .field("health_time", &Health_Bar::health_time)
      .field("level", &Health_Bar::level);
}

void Health_Bar::on_create() {
  // The first refresh comes after one full period; until then the image keeps its own fill.
  health_timer = health_time;
  bar = object().get_component<Image>();
}

void Health_Bar::tick() {
  health_timer -= scene().clock().frame_time();
  if (health_timer > 0.0f) return;
  if (Image* image = bar.get(); image && player)
    image->fill_amount = level != 0 ? player->health_level : player->enegy_level;
  health_timer = health_time;
}

}  // namespace fm
