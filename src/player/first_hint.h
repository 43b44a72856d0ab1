#pragma once
#include <string>

#include "platform/core/component.h"

namespace fm {

// The line of control hints a new player sees: shown until it has been up
// for `seconds` of play, then never again on this machine (remembered in
// the preferences under `preference_key`).
class FirstHint : public Component {
 public:
  float seconds = 30.0f;
  std::string preference_key = "player_hint_seen";

  void on_create() override;
  void tick() override;

 private:
  float shown_for_ = 0.0f;
};

}  // namespace fm
