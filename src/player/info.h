#pragma once
#include <string>
#include <vector>

#include "platform/component.h"

namespace fm {

// The message ticker that cycles through news of the colony: eggs laid,
// larvae hatched, ants emerged. Numbers index `messages`, which the scene
// content supplies.
class Info : public Component {
 public:
  std::vector<int> current_message_list;  // in the order added; never shortened
  std::vector<std::string> messages;
  int current_index = 0;

  void Add_new_Message(int i) { current_message_list.push_back(i); }
};

}  // namespace fm
