#include "gameflow/game_info.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"

namespace fm {

FM_COMPONENT(Game_Info) {
  type.field("save_path", &Game_Info::save_path)
      .field("new_game", &Game_Info::new_game)
      .field("mode", &Game_Info::mode)
      .field("size", &Game_Info::size)
      .field("queen_fed", &Game_Info::queen_fed)
      .field("notice", &Game_Info::notice);
}

void Game_Info::on_create() {
  if (!object().parent()) object().set_survives_scene_change(true);
}

}  // namespace fm
