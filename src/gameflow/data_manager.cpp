#include "gameflow/data_manager.h"

#include "platform/log.h"
#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(Data_Manager) {
  type.field("is_sandbox_mode", &Data_Manager::is_sandbox_mode).operation("load_saved_game", &Data_Manager::load_saved_game);
}

// FIXME: saved worlds are not read yet; a game asked to continue starts
// with only what the scene holds.
void Data_Manager::load_saved_game() { log_warning("load_saved_game: saved worlds cannot be restored yet"); }

}  // namespace fm
