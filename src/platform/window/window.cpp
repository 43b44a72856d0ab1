#include "platform/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/window/phone_hints.h"

namespace fm {

namespace {
constexpr Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// The asked size, made smaller where the desktop (less its panels) is
// smaller, with a margin for the window's frame.
glm::ivec2 fitted_size(glm::ivec2 asked) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return asked;
  const glm::vec2 room{static_cast<float>(usable.w) * 0.95f, static_cast<float>(usable.h) * 0.92f};
  // One factor for both axes keeps the shape. Asking 1920x1080 on a usable 1920x1040 leaves room
  // for 1824x956.8, so the factor is about 0.886 and the window about 1700x956. The minimum size
  // is applied last and wins over the fit.
  const float shrink = std::min({1.0f, room.x / static_cast<float>(asked.x), room.y / static_cast<float>(asked.y)});
  return glm::max(glm::ivec2(glm::vec2(asked) * shrink), Window::minimum_size);
}
}  // namespace

Window::Window(const WindowSettings& settings) {
  set_phone_hints();
  // Read as SDL's video starts; a name the player set stays.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktop_id, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktop_id, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Formicarium");
  if (SDL_InitSubSystem(subsystems) != 0) {
    const std::string reason = SDL_GetError();
    throw WindowError(WindowError::Kind::no_display,
                      "no display to open a window on (" + reason +
                          "). To run the game without a window, use --headless --seconds 60");
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (settings.needs_display && (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(subsystems);
    throw WindowError(WindowError::Kind::no_display,
                      "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?). "
                      "To run the game without a window, use --headless --seconds 60");
  }
  std::string reason;
  if (!open(settings, settings.gles, reason)) {
    std::string fallback_reason;
    if (settings.gles || !open(settings, true, fallback_reason)) {
      SDL_QuitSubSystem(subsystems);
      throw WindowError(WindowError::Kind::no_opengl, "this computer's graphics driver has no OpenGL " +
                                                          std::string(settings.gles ? "ES 3.0" : "3.3 core profile") +
                                                          " (" + reason +
                                                          "); update the driver or install Mesa (libgl1-mesa-dri)");
    }
    log_warning("no desktop OpenGL 3.3 (", reason, "); drawing with OpenGL ES 3.0");
  }
  SDL_SetWindowMinimumSize(window_, minimum_size.x, minimum_size.y);
  // Late vsync ("adaptive") tears a little instead of stalling; fall back to plain.
  if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
}

bool Window::open(const WindowSettings& settings, bool gles, std::string& reason) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  glm::ivec2 size = glm::max(settings.size, glm::ivec2(1));
  if (settings.fit_to_screen) size = fitted_size(size);
  window_ =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!window_) {
    reason = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  const int wanted = gles ? 30 : 33;
  const bool kind_matches = context_ && epoxy_is_desktop_gl() == !gles;
  if (!context_ || !kind_matches || epoxy_gl_version() < wanted) {
    reason = !context_ ? std::string(SDL_GetError())
                       : "the driver offers OpenGL " + std::string(epoxy_is_desktop_gl() ? "" : "ES ") +
                             std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
    if (context_) SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    return false;
  }
  gles_ = gles;
  return true;
}

Window::~Window() {
  // The context goes before its window, and the subsystems last.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(subsystems);
}

// In pixels, which on high-density displays can exceed the window's size in screen units.
glm::ivec2 Window::drawable_size() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return glm::max(size, glm::ivec2(1));
}

void Window::set_icon(const std::vector<unsigned char>& rgba, int size) {
  if (size <= 0 || rgba.size() != static_cast<size_t>(size) * static_cast<size_t>(size) * 4) return;
  // SDL copies the pixels; the surface only lends them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), size, size, 32,
                                                         size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) {
    log_warning("the window's icon: ", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void Window::swap() const { SDL_GL_SwapWindow(window_); }

// The desktop flag contains the bit of plain fullscreen, so either mode counts.
bool Window::is_fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::set_fullscreen(bool fullscreen) {
  // Desktop fullscreen keeps the display's mode. A failure is only logged and the game goes on.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log_warning("fullscreen: ", SDL_GetError());
  }
}

std::string Window::describe_context() const {
  const auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    // glGetString returns null on an error, which std::string must not be given.
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  return "OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER);
}

bool show_message_box(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace fm
