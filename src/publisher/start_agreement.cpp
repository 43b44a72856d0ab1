#include "publisher/start_agreement.h"

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(StartAgreement) {
  type.field("agreement_panel", &StartAgreement::agreement_panel)
      .field("notice_panel", &StartAgreement::notice_panel)
      .operation("accept", &StartAgreement::accept)
      .operation("decline", &StartAgreement::decline);
}

bool StartAgreement::is_accepted() const {
  Engine* engine = scene().engine();
  return engine && engine->preferences().get_int(accepted_key, 0) == 1;
}

void StartAgreement::on_create() {
  if (is_accepted()) {
    show_notice();
    return;
  }
  if (Object* panel = notice_panel.get()) panel->set_active(false);
  if (Object* panel = agreement_panel.get()) panel->set_active(true);
}

void StartAgreement::accept() {
  if (Engine* engine = scene().engine()) {
    Preferences& preferences = engine->preferences();
    preferences.set_int(accepted_key, 1);
    // Not written: the agreement is asked again next time, nothing worse.
    if (!preferences.commit()) log_warning("the accepted agreement could not be stored; it will be asked again");
  }
  show_notice();
}

void StartAgreement::decline() {
  if (Engine* engine = scene().engine()) engine->quit();
}

void StartAgreement::show_notice() {
  if (Object* panel = agreement_panel.get()) panel->set_active(false);
  if (Object* panel = notice_panel.get()) panel->set_active(true);
}

}  // namespace fm
