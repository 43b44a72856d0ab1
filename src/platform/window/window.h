#pragma once
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct SDL_Window;

namespace fm {

// Why a window could not be had, with a message for the player.
class WindowError : public std::runtime_error {
 public:
  enum class Kind { no_display, no_opengl };
  WindowError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

struct WindowSettings {
  std::string title = "Formicarium";
  glm::ivec2 size{1280, 720};
  bool visible = true;  // hidden windows still draw (screenshots, tests)
  bool resizable = true;
  bool vsync = true;
  // Shrink a window that would not fit the screen's usable area, keeping
  // its shape (a window the player opens; screenshots keep their size).
  bool fit_to_screen = true;
  // A window the player looks at: SDL's stand-ins that draw nowhere
  // ("offscreen", "dummy") count as no display unless asked for by name.
  bool needs_display = true;
  // An OpenGL ES 3.0 context, as phones have, instead of desktop OpenGL
  // 3.3 core. Where desktop OpenGL cannot be had, ES is tried anyway.
  bool gles = default_gles;
#ifdef __ANDROID__
  static constexpr bool default_gles = true;
#else
  static constexpr bool default_gles = false;
#endif
};

// The SDL window and its OpenGL 3.3 core or ES 3.0 context. Opening it starts SDL's
// video, events and game controllers; closing it ends them again.
class Window {
 public:
  // Throws WindowError when there is no display or no OpenGL 3.3.
  explicit Window(const WindowSettings& settings = {});
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // The interface never gets narrower than this.
  static constexpr glm::ivec2 minimum_size{480, 270};
  // The desktop entry's id: the window's class (X11) and app id (Wayland)
  // carry it, so that the desktop shows the window under its launcher.
  static constexpr const char* desktop_id = "org.formicarium.Formicarium";

  // The window's icon, `size` by `size` RGBA bytes, rows from the top.
  void set_icon(const std::vector<unsigned char>& rgba, int size);

  SDL_Window* handle() const { return window_; }
  // Pixels drawn on (may differ from the window's size on dense screens).
  glm::ivec2 drawable_size() const;
  void swap() const;
  bool is_fullscreen() const;
  void set_fullscreen(bool fullscreen);
  void toggle_fullscreen() { set_fullscreen(!is_fullscreen()); }
  // The OpenGL version, renderer and vendor, for the log.
  std::string describe_context() const;
  // Whether the context is OpenGL ES (asked for, or the fallback).
  bool is_gles() const { return gles_; }

 private:
  // A window and context of one kind; false (nothing left open) if the
  // driver will not give it, with the reason in `reason`.
  bool open(const WindowSettings& settings, bool gles, std::string& reason);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
};

// A message box for a player who started the game from a menu and would
// not see standard error: for when the game stops before it has a window.
// False when there is no display to show it on.
bool show_message_box(const std::string& title, const std::string& text);

}  // namespace fm
