#pragma once
#include "platform/core/component.h"

namespace fm {

class Scene;

// Where the game asks for an advert between screens. This game shows
// none and links no advertising or tracking library: the request is
// counted and nothing else happens.
class AdvertSink : public Component {
 public:
  void request_interstitial() { ++requests_; }
  int requests() const { return requests_; }

  // Hands a request to the scene's sink, if it has one.
  static void notify(Scene& scene);

 private:
  int requests_ = 0;
};

}  // namespace fm
