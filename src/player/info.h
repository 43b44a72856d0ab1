#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class Text;

// The message ticker that cycles through news of the colony: eggs laid,
// larvae hatched, ants emerged. Numbers index `messages`, which the scene
// content supplies; every 4 s the next number's text is shown in `txt`.
class Info : public Component {
 public:
  std::vector<int> current_message_list;  // in the order added; never shortened
  std::vector<std::string> messages;
  Ref<Text> txt;
  int current_index = 0;

  void on_create() override;
  void Add_new_Message(int i) { current_message_list.push_back(i); }
  Routine show_info();
};

}  // namespace fm
