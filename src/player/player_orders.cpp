// The interact panel of the player's ant and the call for diggers: what
// the player tells a colony ant to do.
#include <algorithm>
#include <glm/geometric.hpp>

#include "colony/ant_behaviour.h"
#include "colony/ant_brain.h"
#include "colony/ant_colony.h"
#include "colony/ant_core.h"
#include "colony/ant_queen_brain.h"
#include "colony/ant_state.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/text/number_text.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/ant_panel.h"
#include "player/player_brain.h"

namespace fm {

namespace {
// "健康: 99 %": a need as a whole percentage, truncated.
std::string percent_text(const char* prefix, float level) {
  return std::string(prefix) + std::to_string(static_cast<int>(level * 100.0f)) + " %";
}
const char* state_text(int state) {
  switch (state) {
    case st_walk_around:
      return "状态：四处走动，寻找食物......";
    case st_go_to:
      return "状态: 跟随 ";
    case st_patrol:
      return "状态：巡逻、守卫……";
    default:
      return "状态：正在睡觉...";
  }
}
void set_text(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}
}  // namespace

void Player_Brain::interact_button_pressed() { interact_button_clicked(interact_txt.get()); }

void Player_Brain::interact_button_clicked(Text* txt) {
  Object* panel = intertact_panel.get();
  if (panel && panel->is_active_self()) {
    if (Object* m = interact_marker.get()) fm::destroy(*m);
    interact_marker.reset();
  } else {
    Object* focus = focused_object.get();
    Ant_Brain* ant = focus ? focus->get_component<Ant_Brain>() : nullptr;
    if (!ant) return;  // the ant has gone: nothing to show
    if (marker) {
      Object& made =
          scene().instantiate(*marker, focus->position() + glm::vec3(0.0f, 2.0f, 0.0f), glm::quat(1, 0, 0, 0));
      made.set_up(focus->up());
      made.set_parent(focus, true);
      interact_marker = made;
    }
    set_text(txt_health, percent_text("健康: ", ant->health_level));
    set_text(txt_enegy, percent_text("活力: ", ant->enegy_level));
    const int state_before_turning = ant->state;
    const bool patrolling = patrols(*ant);
    set_text(txt_caste, ant->caste == caste_nest_worker ? "种类：筑巢工人" : "种类: 侦察兵");
    ant->interrupt_turn_to(&object(), 10.0f);
    // A guard turns to hear the player and then goes on guarding, so that
    // the panel can still tell it to stop.
    if (patrolling) ant->partrol(ant->current_range);
    set_text(txt_state, state_text(state_before_turning));
    if (ant->object().get_component<Ant_Queen_Brain>()) {
      set_text(txt_caste, "女王");
      set_text(txt_state, "状态：下蛋...");
    }
    if (txt) txt->text = ant->is_following_player ? "取消跟随" : "跟随我";
    event_log(scene()).post("player opened the panel of", focus->name);
  }
  if (panel) panel->set_active(!panel->is_active_self());
}

void Player_Brain::deactivate_InteractPanel() {
  if (Object* panel = intertact_panel.get()) panel->set_active(!panel->is_active_self());
  if (Object* m = interact_marker.get()) fm::destroy(*m);
  interact_marker.reset();
}

void Player_Brain::get_ants_for_grubing() {
  AntColony* c = colony.get();
  if (!c || !focused_object) return;
  for (const Ref<Ant_Brain>& entry : c->nest_ant) {
    Ant_Brain* ant = entry.get();
    // One already on its way to dig counts as busy: sent again, it would
    // only start its walk over.
    if (!ant || ant->is_looking || (ant->state != st_sleep && ant->is_busy())) continue;
    ant->go_for_digging(focused_object.get(), &object());
    event_log(scene()).post("player ordered to dig", ant->object().name);
    return;
  }
}

}  // namespace fm

namespace fm {

namespace {
// Ten seconds of feeding give as much as one eaten bite.
constexpr float feeding_rate = 0.05f;  // energy per second
constexpr float feeding_reach = 4.0f;  // metres between the two ants
}  // namespace

void Player_Brain::be_fed_by(Ant_Brain& ant) {
  feeder_ = &ant;
  fed_ = false;
  energy_before_feeding_ = enegy_level;
}

void Player_Brain::take_food_from_feeder() {
  Ant_Brain* ant = feeder_.get();
  if (!ant) return;
  const bool feeding_me = ant->state == st_feed_other_ant && ant->current_destiantion_object.get() == &object();
  if (!feeding_me) {
    const bool ordered =
        std::find(ant->state_list.begin(), ant->state_list.end(), int(st_feed_other_ant)) != ant->state_list.end();
    if (ordered) return;
    feeder_.reset();  // fed, or given another order
    if (fed_)
      event_log(scene()).post("player was fed", number_text(energy_before_feeding_) + " → " + number_text(enegy_level));
    return;
  }
  const AntCore* core = ant->ant_core.get();
  const bool beside = glm::distance(ant->object().position(), object().position()) <= feeding_reach;
  if (!core || !core->is_at_destiantion || !beside) return;
  if (!fed_) event_log(scene()).post("player is fed by", ant->object().name);
  fed_ = true;
  const float given = feeding_rate * scene().clock().frame_time();
  enegy_level = std::min(enegy_level + given, 1.0f);
  ant->enegy_level = std::max(ant->enegy_level - given, 0.0f);
}

}  // namespace fm
