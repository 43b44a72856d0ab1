#include "app/app_lifecycle.h"

#include <SDL.h>

#include "platform/core/engine.h"

namespace fm {

void AppLifecycle::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      go_away(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      come_back();
      break;
    case SDL_APP_TERMINATING:
      engine_.post(AppEvent::quitting);
      engine_.quit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) go_away(pause_on_focus_loss_);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && pause_on_focus_loss_) come_back();
      break;
    default:
      break;
  }
}

void AppLifecycle::go_away(bool pause) {
  if (pause) engine_.game_speed().set_paused(GameSpeed::Reason::focus, true);
  returning_ = false;
  // Saved after the pause, so that no frame runs between the two.
  engine_.post(AppEvent::focus_lost);
}

void AppLifecycle::come_back() { returning_ = engine_.game_speed().paused_for(GameSpeed::Reason::focus); }

void AppLifecycle::after_frame() {
  if (!returning_) return;
  returning_ = false;
  engine_.game_speed().set_paused(GameSpeed::Reason::focus, false);
}

}  // namespace fm
