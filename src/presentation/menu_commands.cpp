/*
 * Offers the content an operation that asks the engine to quit, and does nothing without an
 * engine.
 */
#include "presentation/menu_commands.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/type_builder.h"

namespace fm {

FM_COMPONENT(MenuCommands) { type.operation("QuitGame", &MenuCommands::QuitGame); }

void MenuCommands::QuitGame() {
  if (Engine* engine = scene().engine()) engine->quit();
}

}  // namespace fm
