#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "app/game_view.h"
#include "support/test_world.h"
#include "support/view_world.h"

// Last: X11 defines names such as None and Success as macros.
// clang-format off
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace fm {
namespace {

std::string desktop_entry_line(const std::string& key) {
  std::ifstream in(std::string(FM_SOURCE_DIR) + "/data/" + Window::desktop_id + ".desktop");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return {};
}

// The desktop shows the game's window under its launcher, with the game's
// icon: the window's class is the desktop entry's id, and the window
// carries a picture of the ant.
TEST(WindowIdentity, TheWindowHasTheDesktopEntrysClassAndTheGamesIcon) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "SDL's video started before this test; its class is fixed";
  testing::TempFolder data;
  Engine engine(testing::game_content_settings(data.path()));
  WindowSettings settings;
  settings.size = {480, 270};
  settings.visible = false;
  settings.vsync = false;
  GameView view(engine, settings);
  testing::keep_display_open();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(view.window().handle(), &info)) << SDL_GetError();
  if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not an X11 window";
  Display* display = info.info.x11.display;
  const ::Window window = info.info.x11.window;

  XClassHint hint{};
  ASSERT_NE(XGetClassHint(display, window, &hint), 0);
  const std::string window_class = hint.res_class ? hint.res_class : "";
  XFree(hint.res_name);
  XFree(hint.res_class);
  EXPECT_EQ(window_class, Window::desktop_id);
  EXPECT_EQ(desktop_entry_line("StartupWMClass"), Window::desktop_id);
  EXPECT_EQ(desktop_entry_line("Icon"), Window::desktop_id);

  // _NET_WM_ICON: the width, the height, then a pixel (ARGB in the low 32
  // bits) per value.
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, LONG_MAX, False,
                               XA_CARDINAL, &type, &format, &count, &after, &bytes),
            Success);
  ASSERT_NE(bytes, nullptr) << "the window has no icon";
  const auto* values = reinterpret_cast<const unsigned long*>(bytes);
  ASSERT_GE(count, 2u);
  const unsigned long width = values[0], height = values[1];
  EXPECT_GE(width, 32u);
  ASSERT_EQ(count, 2 + width * height);
  size_t opaque = 0;
  for (unsigned long i = 0; i < width * height; ++i) opaque += ((values[2 + i] >> 24) & 0xff) == 0xff;
  XFree(bytes);
  EXPECT_GT(opaque, width * height / 20) << "the ant is drawn";
  EXPECT_LT(opaque, width * height / 2) << "round it the icon is clear";
}

}  // namespace
}  // namespace fm
