#pragma once

union SDL_Event;

namespace fm {

class Engine;

// What the game does as the system sends it away and brings it back. A
// phone may end an app in the background without asking, so the game
// stops and is saved as it goes; it is saved again as the system ends it.
// Back in front, the game waits in its pause menu: the player left in
// mid-play (a call, another app) and needs a moment to see where the ant
// was before the colony runs on. A desktop window that loses the focus is
// treated alike, where the window has a player to wait for.
class AppLifecycle {
 public:
  explicit AppLifecycle(Engine& engine) : engine_(engine) {}

  // Takes SDL's app and window focus events; others pass by.
  void handle(const SDL_Event& event);
  // After every frame: a game that came back lets go of its pause for
  // the lost focus once the pause menu has had a frame to take it over.
  void after_frame();
  // Hidden windows (screenshots) and replayed scripts have no player to
  // wait for when the window loses the focus; the background still stops
  // the game.
  void set_pause_on_focus_loss(bool pause) { pause_on_focus_loss_ = pause; }

 private:
  void go_away(bool pause);
  void come_back();

  Engine& engine_;
  bool pause_on_focus_loss_ = true;
  bool returning_ = false;
};

}  // namespace fm
