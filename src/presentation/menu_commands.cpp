#include "presentation/menu_commands.h"

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(MenuCommands) { type.operation("QuitGame", &MenuCommands::QuitGame); }

void MenuCommands::QuitGame() {
  if (Engine* engine = scene().engine()) engine->quit();
}

}  // namespace fm
