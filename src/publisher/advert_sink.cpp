#include "publisher/advert_sink.h"

#include "platform/content/type_builder.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(Advert_Sink) { type.operation("request_interstitial", &Advert_Sink::request_interstitial); }

void Advert_Sink::notify(Scene& scene) {
  if (Advert_Sink* sink = scene.find_component<Advert_Sink>()) sink->request_interstitial();
}

}  // namespace fm
