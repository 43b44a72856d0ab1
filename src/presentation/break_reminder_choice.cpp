#include "presentation/break_reminder_choice.h"

#include <string>
#include <vector>

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/storage/preferences.h"
#include "platform/ui/dropdown.h"
#include "presentation/play_time_reminder.h"

namespace fm {

FM_COMPONENT(BreakReminderChoice) {}

const int BreakReminderChoice::stretches[3] = {60, 30, 15};

void BreakReminderChoice::on_create() {
  Dropdown* dropdown = object().get_component<Dropdown>();
  Engine* engine = scene().engine();
  if (!dropdown || !engine) return;
  dropdown->clear_options();
  dropdown->add_options(std::vector<std::string>{"每小时提醒休息", "每 30 分钟提醒", "每 15 分钟提醒"});
  const int kept = engine->preferences().get_int(PlayTimeReminder::preference_key, PlayTimeReminder::default_minutes);
  for (int i = 0; i < 3; ++i) {
    if (stretches[i] == kept) dropdown->value = i;
  }
  dropdown->add_change_handler([engine](int index) {
    if (index < 0 || index >= 3) return;
    engine->preferences().set_int(PlayTimeReminder::preference_key, stretches[index]);
    engine->preferences().commit();
  });
}

}  // namespace fm
