#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Text;

// The species selection of the menu: pages through one display model per
// species. The choice is shown only; the game scene's templates decide.
class Ant_Selector : public Component {
 public:
  std::vector<Ref<Object>> ant_list;
  std::vector<std::string> ant_list_name;
  int current_index = 0;
  Ref<Text> txt_ant_name;

  void on_create() override;
  void next();
  void prev();

 private:
  void show(int index);
};

}  // namespace fm
