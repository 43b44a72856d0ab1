#include "presentation/online_link.h"

#include "platform/content/type_builder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace fm {

FM_COMPONENT(OnlineLink) { type.field("url", &OnlineLink::url).operation("clicked_btn", &OnlineLink::clicked_btn); }

bool OnlineLink::is_web_address(std::string_view url) {
  const auto after = [&](std::string_view scheme) { return url.size() > scheme.size() && url.starts_with(scheme); };
  return after("http://") || after("https://");
}

void OnlineLink::on_create() {
  if (!url.empty() && !is_web_address(url)) {
    log_warning("link on '", object().path(), "': refused '", url, "': only http and https addresses are opened");
    url.clear();
  }
  if (!object().children().empty()) {
    // Comes after the check, so a refused address leaves the text empty.
    if (Text* text = object().children().front()->get_component<Text>()) text->text = url;
  }
}

void OnlineLink::clicked_btn() {
  if (url.empty()) return;
  if (Engine* engine = scene().engine()) engine->open_url(url);
}

}  // namespace fm
