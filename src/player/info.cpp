#include "player/info.h"

#include "platform/content/type_builder.h"
#include "platform/ui/text.h"

namespace fm {

FM_COMPONENT(Info) {
  type.field("messages", &Info::messages)
      .field("txt", &Info::txt)
      .field("current_index", &Info::current_index)
      .operation("Add_new_Message", &Info::Add_new_Message);
}

void Info::on_create() {
  current_message_list.push_back(0);
  start_routine(show_info());
}

Routine Info::show_info() {
  // One routine for the life of the scene: a loop rather than a new
  // routine every 4 s, so that nothing piles up.
  for (;;) {
    co_await wait(4.0f);
    ++current_index;
    if (current_index >= static_cast<int>(current_message_list.size())) current_index = 0;
    if (current_message_list.empty()) continue;
    const int number = current_message_list[static_cast<size_t>(current_index)];
    if (number < 0 || number >= static_cast<int>(messages.size())) continue;  // no text: keep the shown one
    if (Text* t = txt.get()) t->text = messages[static_cast<size_t>(number)];
  }
}

}  // namespace fm
