#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Ant_Brain;
class Player_Brain;
class Slider;
class Text;

// The order buttons of the interact panel: follow me, feed me, patrol.
// The ordered ant is the player's focus at the moment of the press; a
// press whose ant has gone does nothing.
class Ant_Panel : public Component {
 public:
  Ref<Object> intertact_panel;
  Ref<Player_Brain> player;
  Ref<Text> txt_follow;
  Ref<Slider> patrol_slider;  // the patrol range the patrol button sends

  void follow_me_button_clicked();
  void tophyllaxis_button_clicked();
  void partol_button_clicked(Slider* slider);
  void partol_button_pressed() { partol_button_clicked(patrol_slider.get()); }
};

// Patrolling, or about to go on patrolling once it has turned to the
// player: what the patrol button stops.
bool patrols(const Ant_Brain& ant);

}  // namespace fm
