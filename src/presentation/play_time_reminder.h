#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Player_Brain;
class Text;

// Suggests a break after each stretch of continuous play: by default an
// hour, or the shorter stretch the player chose in the settings (kept in
// the preferences; nothing else of it outlives the game). Paused time is
// not play, and game speed does not make time pass faster. The panel waits
// while the player's ant is busy (carrying, digging, fighting), so that it
// never breaks into an action.
class PlayTimeReminder : public Component {
 public:
  static constexpr const char* preference_key = "break_reminder_minutes";
  static constexpr int default_minutes = 60;

  Ref<Object> panel;
  Ref<Text> message;
  Ref<Player_Brain> player;

  void on_create() override;
  void tick() override;
  // The panel's button. The next reminder comes a full stretch after this
  // one came up.
  void close();

  float played_seconds() const { return played_; }
  float stretch_seconds() const;
  // "你已经连续玩了 1 小时 5 分钟…" for the time played.
  static std::string text_for(float played_seconds);

 private:
  bool player_busy() const;
  void show();

  float played_ = 0.0f;
  float last_reminded_ = 0.0f;  // play time when the panel last came up
};

}  // namespace fm
