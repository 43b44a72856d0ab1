#include "player/pheromon_panel.h"

#include "platform/content/type_builder.h"
#include "platform/core/object.h"
#include "platform/ui/dropdown.h"
#include "player/player_brain.h"

namespace fm {

FM_COMPONENT(Pheromon_Panel) {
  type.field("player", &Pheromon_Panel::player)
      .field("lifetime_menue", &Pheromon_Panel::lifetime_menue)
      .field("phero_destination_menue", &Pheromon_Panel::phero_destination_menue)
      .operation("update_list", &Pheromon_Panel::update_list)
      .operation("set_pheromon_data", &Pheromon_Panel::set_pheromon_data)
      .operation("add_destination", &Pheromon_Panel::add_destination);
}

void Pheromon_Panel::on_create() {
  // The order must match the lifetime menu's options: option 2 gives 120 s.
  for (float seconds : {30.0f, 60.0f, 120.0f, 1000.0f}) life_time.push_back(seconds);
}

void Pheromon_Panel::update_list() {
  phero_menu_list = {};
  const size_t points = player ? player->dest_list.size() : 0;
  for (size_t i = 0; i < points; ++i) phero_menu_list.push_back(i == 0 ? "没有点作为目的地" : "点" + std::to_string(i));
  if (Dropdown* menu = phero_destination_menue.get()) {
    menu->clear_options();
    menu->add_options(phero_menu_list);
    // Rebuilding the options must not show another choice than the one
    // new markers are made with.
    if (player && player->current_destination_index < static_cast<int>(phero_menu_list.size()))
      menu->value = player->current_destination_index;
  }
}

void Pheromon_Panel::set_pheromon_data() {
  if (!player) return;
  if (const Dropdown* menu = lifetime_menue.get();
      menu && menu->value >= 0 && menu->value < static_cast<int>(life_time.size()))
    player->pheromon_life_time = life_time[static_cast<size_t>(menu->value)];
  if (const Dropdown* menu = phero_destination_menue.get();
      menu && menu->value >= 0 && menu->value < static_cast<int>(player->dest_list.size()))
    player->current_destination_index = menu->value;
}

void Pheromon_Panel::add_destination() {
  if (!player) return;
  player->dest_list.push_back(player->object().position());
  update_list();
}

}  // namespace fm
