#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_lifecycle.h"
#include "platform/render/frame_stats.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_renderer.h"
#include "platform/window/window.h"

namespace fm {

class Engine;
class Input;

// The engine seen through a window: opens it, draws every engine frame
// into it, and feeds the window's events to the game's input. One per
// window; the engine must outlive it.
class GameView {
 public:
  // Throws WindowError (no display, no OpenGL 3.3) and std::runtime_error.
  GameView(Engine& engine, const WindowSettings& settings);
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;
  ~GameView();

  // Hands the window's pending events to the game; false once the player
  // has closed the window.
  bool pump_events();
  // One engine frame, drawn and shown.
  void frame();
  // Game time passes without a picture, as fast as a headless run, so that
  // a screenshot can be taken minutes into a game.
  void run_undrawn(double seconds, const std::function<void()>& before_each_frame = {});
  // The same for as long as `go_on` says, also while the game is paused.
  void run_undrawn(const std::function<bool()>& go_on, const std::function<void()>& before_each_frame);

  bool save_screenshot(const std::filesystem::path& file, std::string& error) const;
  Renderer& renderer() { return *renderer_; }
  UiRenderer& interface_renderer() { return *ui_; }
  Window& window() { return *window_; }
  const FrameStats& last_frame() const { return stats_; }
  void set_stats_shown(bool shown) { stats_shown_ = shown; }
  // A replayed script is the player: it goes on whether or not the window
  // has the focus.
  void set_pause_on_focus_loss(bool pause) { lifecycle_.set_pause_on_focus_loss(pause); }
  AppLifecycle& lifecycle() { return lifecycle_; }

 private:
  void draw();
  void follow_text_field(const Input& input, glm::ivec2 points);

  Engine& engine_;
  AppLifecycle lifecycle_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  FrameStats shown_stats_;  // the last whole frame's, for the overlay
  FrameStats stats_;
  double drawing_ms_ = 0.0;
  bool stats_shown_ = false;
  bool closed_ = false;
};

}  // namespace fm
