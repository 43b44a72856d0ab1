#include "publisher/start_agreement.h"

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(Start_Agreement) {
  type.field("agreement_panel", &Start_Agreement::agreement_panel)
      .field("notice_panel", &Start_Agreement::notice_panel)
      .operation("accept", &Start_Agreement::accept)
      .operation("decline", &Start_Agreement::decline);
}

bool Start_Agreement::is_accepted() const {
  Engine* engine = scene().engine();
  return engine && engine->preferences().get_int(accepted_key, 0) == 1;
}

void Start_Agreement::on_create() {
  if (is_accepted()) {
    show_notice();
    return;
  }
  if (Object* panel = notice_panel.get()) panel->set_active(false);
  if (Object* panel = agreement_panel.get()) panel->set_active(true);
}

void Start_Agreement::accept() {
  if (Engine* engine = scene().engine()) {
    Preferences& preferences = engine->preferences();
    preferences.set_int(accepted_key, 1);
    // Not written: the agreement is asked again next time, nothing worse.
    if (!preferences.commit()) log_warning("the accepted agreement could not be stored; it will be asked again");
  }
  show_notice();
}

void Start_Agreement::decline() {
  if (Engine* engine = scene().engine()) engine->quit();
}

void Start_Agreement::show_notice() {
  if (Object* panel = agreement_panel.get()) panel->set_active(false);
  if (Object* panel = notice_panel.get()) panel->set_active(true);
}

}  // namespace fm
