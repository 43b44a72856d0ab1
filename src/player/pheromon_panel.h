#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Dropdown;
class Player_Brain;

// Lets the player record destination points and choose how long new
// markers live and where they point.
class Pheromon_Panel : public Component {
 public:
  Ref<Player_Brain> player;
  Ref<Dropdown> lifetime_menue;           // option i chooses life_time[i]
  Ref<Dropdown> phero_destination_menue;  // option i chooses player->dest_list[i]
  std::vector<float> life_time;
  std::vector<std::string> phero_menu_list;

  void on_create() override;
  void update_list();
  void set_pheromon_data();
  void add_destination();
};

}  // namespace fm
