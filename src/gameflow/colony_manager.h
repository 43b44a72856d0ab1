#pragma once
#include <cstddef>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class AntColony;
class Nest_Info;
class Slider;
class Text;

// The colony overview of the game scene: the colony's counts as they stood
// when it was opened, and a slider of how many workers stay in the nest,
// applied when it is closed. Its way back leads to the start scene.
class Colony_Manager : public Component {
 public:
  Ref<AntColony> colony;
  Ref<Nest_Info> nest_info;
  Ref<Text> txt_numberofants;
  Ref<Text> txt_numberofqueens;
  Ref<Text> txt_numberofsoldier;
  Ref<Text> txt_numberofworkers;
  Ref<Text> txt_numberoflarvaes;
  Ref<Text> txt_numberofeggs;
  Ref<Text> txt_numbersoffood;
  Ref<Text> txt_numberofchambers;
  Ref<Text> txt_numberofberry;
  Ref<Text> txt_numberofapple;
  Ref<Text> txt_numberofprotein;
  Ref<Text> txt_numberofmales;
  Ref<Text> txt_numberofpsincess;
  Ref<Text> txt_numberofdf;  // not written
  Ref<Slider> ant_ratio;

  void on_create() override;
  void become_active();
  void adjust_ant_ratio();
  void got_to_start_scene();

 private:
  void find_neighbours();
  size_t eggs_in_the_world();
};

}  // namespace fm
