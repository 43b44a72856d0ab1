#include "player/ant_panel.h"

#include <algorithm>

#include "colony/ant_behaviour.h"
#include "colony/ant_brain.h"
#include "colony/ant_state.h"
#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/player_brain.h"

namespace fm {

FM_COMPONENT(Ant_Panel) {
  type.field("intertact_panel", &Ant_Panel::intertact_panel)
      .field("player", &Ant_Panel::player)
      .field("txt_follow", &Ant_Panel::txt_follow)
      .field("patrol_slider", &Ant_Panel::patrol_slider)
      .operation("follow_me_button_clicked", &Ant_Panel::follow_me_button_clicked)
      .operation("tophyllaxis_button_clicked", &Ant_Panel::tophyllaxis_button_clicked)
      .operation("partol_button_clicked", &Ant_Panel::partol_button_pressed);
}

bool patrols(const Ant_Brain& ant) {
  return ant.state == st_patrol ||
         std::find(ant.state_list.begin(), ant.state_list.end(), int(st_patrol)) != ant.state_list.end();
}

namespace {
Ant_Brain* ordered_ant(const Ref<Player_Brain>& player) {
  Object* focus = player ? player->focused_object.get() : nullptr;
  return focus ? focus->get_component<Ant_Brain>() : nullptr;
}
}  // namespace

void Ant_Panel::follow_me_button_clicked() {
  Ant_Brain* ant = ordered_ant(player);
  if (!ant) return;
  if (ant->is_following_player) {
    ant->follow_loop = false;
    if (Text* t = txt_follow.get()) t->text = "跟随我";
    event_log(player->scene()).post("player ordered to stop following", ant->object().name);
  } else {
    if (Ant_Behaviour* decisions = ant->ant_brain.get()) decisions->follow_player(&player->object());
    if (Text* t = txt_follow.get()) t->text = "取消跟随";
    event_log(player->scene()).post("player ordered to follow", ant->object().name);
  }
}

void Ant_Panel::tophyllaxis_button_clicked() {
  Ant_Brain* ant = ordered_ant(player);
  if (!ant) return;
  if (Object* panel = intertact_panel.get()) panel->set_active(!panel->is_active_self());
  if (Ant_Behaviour* decisions = ant->ant_brain.get()) decisions->feed_player(&player->object());
  player->be_fed_by(*ant);
  event_log(player->scene()).post("player ordered to feed it", ant->object().name);
}

void Ant_Panel::partol_button_clicked(Slider* slider) {
  Ant_Brain* ant = ordered_ant(player);
  if (!ant) return;
  if (patrols(*ant)) {
    ant->stop();
    event_log(player->scene()).post("player ordered to stop patrolling", ant->object().name);
  } else if (Ant_Behaviour* decisions = ant->ant_brain.get()) {
    decisions->Recive_Order_to_Partrol(slider ? slider->value : 0.0f);
    event_log(player->scene()).post("player ordered to patrol", ant->object().name);
  }
  player->deactivate_InteractPanel();
}

}  // namespace fm
