#include "platform/core/game_speed.h"

namespace fm {

bool GameSpeed::set_speed(float speed) {
  for (float allowed : speeds) {
    if (speed == allowed) {
      speed_ = speed;
      return true;
    }
  }
  return false;
}

void GameSpeed::next_speed() {
  constexpr int count = sizeof(speeds) / sizeof(speeds[0]);
  for (int i = 0; i < count; ++i) {
    if (speeds[i] == speed_) {
      speed_ = speeds[(i + 1) % count];
      return;
    }
  }
  speed_ = speeds[0];
}

void GameSpeed::set_paused(Reason reason, bool paused) {
  if (paused) {
    reasons_ = static_cast<uint8_t>(reasons_ | bit(reason));
  } else {
    reasons_ = static_cast<uint8_t>(reasons_ & ~bit(reason));
  }
}

}  // namespace fm
