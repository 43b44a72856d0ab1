#pragma once
#include <optional>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace fm {

class AudioSource;

// The calm background the player hears: the meadow's wind on the surface,
// the burrow's hum inside the hill, the one fading into the other as the
// player's ant goes in or comes out. Both loop under the ambience volume.
class Nest_Ambience : public Component {
 public:
  Ref<Object> player;
  Ref<AudioSource> surface;
  Ref<AudioSource> nest;
  float fade_seconds = 2.0f;

  void tick() override;

 private:
  void change_to(bool underground, float seconds);

  std::optional<bool> underground_;  // where the ant was last heard; none before the first frame
};

}  // namespace fm
