#include "presentation/play_time_reminder.h"

#include <algorithm>

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"
#include "player/player_movement.h"

namespace fm {

FM_COMPONENT(PlayTimeReminder) {
  type.field("panel", &PlayTimeReminder::panel)
      .field("message", &PlayTimeReminder::message)
      .field("player", &PlayTimeReminder::player)
      .operation("close", &PlayTimeReminder::close);
}

void PlayTimeReminder::on_create() {
  if (Object* shown = panel.get()) shown->set_active(false);
}

float PlayTimeReminder::stretch_seconds() const {
  int minutes = default_minutes;
  if (Engine* engine = scene().engine()) minutes = engine->preferences().get_int(preference_key, minutes);
  return 60.0f * static_cast<float>(std::clamp(minutes, 1, default_minutes));
}

std::string PlayTimeReminder::text_for(float played_seconds) {
  const int minutes = static_cast<int>(played_seconds / 60.0f);
  std::string played;
  if (minutes >= 60) played = std::to_string(minutes / 60) + " 小时";
  if (minutes % 60 != 0 || minutes < 60) played += (played.empty() ? "" : " ") + std::to_string(minutes % 60) + " 分钟";
  return "你已经连续玩了 " + played + "。\n休息一下，起来走走，让眼睛看看远处吧。";
}

bool PlayTimeReminder::player_busy() const {
  const Player_Brain* ant = player.get();
  if (!ant) return false;
  const Object* enemy = ant->Enemey_txt.get();
  // A bite, a meal or a dig under way holds the ant still until it is done;
  // a dead ant is held too, but does nothing a panel could interrupt.
  const Player_Movement* body = ant->mover.get();
  const bool acting = body && body->is_stop && !ant->is_dead();
  return acting || ant->current_object_in_mandibuala || ant->is_grubing || (enemy && enemy->is_active_self());
}

void PlayTimeReminder::tick() {
  Engine* engine = scene().engine();
  const float speed = engine ? std::max(engine->game_speed().speed(), 1.0f) : 1.0f;
  // Game time runs `speed` times the wall clock; paused frames add nothing.
  played_ += scene().clock().frame_time() / speed;
  Object* shown = panel.get();
  if (played_ - last_reminded_ < stretch_seconds() || (shown && shown->is_active_self()) || player_busy()) return;
  show();
}

void PlayTimeReminder::show() {
  if (Text* text = message.get()) text->text = text_for(played_);
  if (Object* shown = panel.get()) shown->set_active(true);
  event_log(scene()).post("break suggested", text_for(played_).substr(0, text_for(played_).find('\n')));
  last_reminded_ = played_;
}

void PlayTimeReminder::close() {
  if (Object* shown = panel.get()) shown->set_active(false);
}

}  // namespace fm
