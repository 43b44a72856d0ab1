#include "platform/input/pointer_events.h"

#include <SDL.h>

#include "platform/input/input.h"

namespace fm {

namespace {
// Neither a real device's number nor SDL's mark of the mouse's copies.
constexpr SDL_TouchID made_up_touch_device = 1;
// Not SDL's mark of a finger's copies.
constexpr Uint32 made_up_mouse = 0;
}  // namespace

SDL_Event finger_event(const Input& input, uint32_t type, int64_t finger, glm::vec2 at) {
  const glm::vec2 place = input.window_point(at) / input.window_points();
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = made_up_touch_device;
  event.tfinger.fingerId = finger;
  event.tfinger.x = place.x;
  event.tfinger.y = place.y;
  event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
  return event;
}

SDL_Event mouse_event(const Input& input, uint32_t type, glm::vec2 at) {
  const glm::ivec2 place(input.window_point(at) + glm::vec2(0.5f));
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.which = made_up_mouse;
    event.motion.x = place.x;
    event.motion.y = place.y;
    return event;
  }
  event.button.which = made_up_mouse;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = place.x;
  event.button.y = place.y;
  return event;
}

}  // namespace fm
