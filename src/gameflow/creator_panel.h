#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class AntColony;
class Ant_Brain;
class Data_Manager;
class Loader;
class Nest_Camer_Mover;

// The sandbox creator: adds one ant of a kind at the nest view's current
// marker. Its panel goes two seconds after the game scene starts unless
// the game is a sandbox game; until then its buttons are hidden, so that a
// normal game never shows them over the player's screen.
class CreatorPanel : public Component {
 public:
  Ref<Data_Manager> data;
  Ref<Loader> loader;
  Ref<Nest_Camer_Mover> cam_mover;  // the nest view, whose current_marker gives the place
  Ref<AntColony> colony;

  void on_create() override;
  void add_ant();
  void add_ant_soldier();
  void add_queen();
  void add_male();
  void add_larva() {}

 private:
  Routine remove_unless_sandbox();
  Object* current_marker() const;
  void show_buttons(bool shown);
  void add(Object* kind, int caste, std::vector<Ref<Ant_Brain>>& list);
};

}  // namespace fm
