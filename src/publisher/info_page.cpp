#include "publisher/info_page.h"

#include "platform/content/type_builder.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(InfoPage) {
  type.field("opened_from", &InfoPage::opened_from)
      .operation("open", &InfoPage::open)
      .operation("close", &InfoPage::close);
}

void InfoPage::open() {
  if (Object* panel = opened_from.get()) panel->set_active(false);
  object().set_active(true);
  event_log(scene()).post("page opened", object().name);
}

void InfoPage::close() {
  object().set_active(false);
  if (Object* panel = opened_from.get()) panel->set_active(true);
}

}  // namespace fm
