#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/window/window.h"
#include "support/view_world.h"

namespace fm {
namespace {

std::string hint(const char* name) {
  const char* value = SDL_GetHint(name);
  return value ? value : "";
}

// By the time SDL has made the window, it has been told what a phone needs:
// landscape either way round, the Back button for the game to take, and
// no copies of the mouse as fingers nor of fingers as the mouse.
TEST(PhoneHints, AreGivenBeforeTheWindowIsMade) {
  testing::keep_display_open();
  WindowSettings settings;
  settings.size = {480, 270};
  settings.visible = false;
  settings.vsync = false;
  settings.needs_display = false;
  Window window(settings);
  EXPECT_EQ(hint(SDL_HINT_ORIENTATIONS), "LandscapeLeft LandscapeRight");
  EXPECT_EQ(hint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1");
  EXPECT_EQ(hint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  EXPECT_EQ(hint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
}

}  // namespace
}  // namespace fm
