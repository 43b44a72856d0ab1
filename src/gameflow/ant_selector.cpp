#include "gameflow/ant_selector.h"

#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace fm {

FM_COMPONENT(Ant_Selector) {
  type.field("ant_list", &Ant_Selector::ant_list)
      .field("ant_list_name", &Ant_Selector::ant_list_name)
      .field("current_index", &Ant_Selector::current_index)
      .field("txt_ant_name", &Ant_Selector::txt_ant_name)
      .operation("next", &Ant_Selector::next)
      .operation("prev", &Ant_Selector::prev);
}

void Ant_Selector::on_create() {
  if (ant_list.empty()) {
    log_error("Ant_Selector on '", object().path(), "': no species to show");
    return;
  }
  for (const Ref<Object>& model : ant_list) {
    if (model) model->set_active(false);
  }
  current_index = 0;
  show(0);
}

void Ant_Selector::show(int index) {
  const int count = static_cast<int>(ant_list.size());
  if (count == 0) return;
  if (Object* old = ant_list[static_cast<size_t>((current_index % count + count) % count)].get())
    old->set_active(false);
  current_index = (index % count + count) % count;
  if (Object* model = ant_list[static_cast<size_t>(current_index)].get()) model->set_active(true);
  if (Text* text = txt_ant_name.get(); text && static_cast<size_t>(current_index) < ant_list_name.size()) {
    text->text = ant_list_name[static_cast<size_t>(current_index)];
  }
}

void Ant_Selector::next() { show(current_index + 1); }
void Ant_Selector::prev() { show(current_index - 1); }

}  // namespace fm
