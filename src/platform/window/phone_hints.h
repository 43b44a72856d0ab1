#pragma once

namespace fm {

// What SDL is told before it opens the window, for a phone: the game is
// held landscape (either way round), the Back button comes to the game as
// a key instead of closing it, and fingers and the mouse stay apart, each
// sending only its own events. A desktop reads none of it but the last.
void set_phone_hints();

}  // namespace fm
