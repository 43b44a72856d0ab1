#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

union SDL_Event;

namespace fm {

class Input;

// The SDL events a touch screen and a mouse send for a screen pixel
// (bottom-left origin) of the window `input` knows, so that input made up
// inside the game (a script's taps and clicks) goes the way the player's
// does, through Input::handle_event and its filters.
SDL_Event finger_event(const Input& input, uint32_t type, int64_t finger, glm::vec2 at);
// The left button going down or up (SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP)
// or the mouse moving there (SDL_MOUSEMOTION).
SDL_Event mouse_event(const Input& input, uint32_t type, glm::vec2 at);

}  // namespace fm
