#include "publisher/advert_sink.h"

#include "platform/content/type_builder.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(AdvertSink) { type.operation("request_interstitial", &AdvertSink::request_interstitial); }

void AdvertSink::notify(Scene& scene) {
  if (AdvertSink* sink = scene.find_component<AdvertSink>()) sink->request_interstitial();
}

}  // namespace fm
