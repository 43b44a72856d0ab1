#pragma once
#include <string>

#include "platform/core/component.h"

namespace fm {

// Plays one of the generated clips (see sound_clip.h) through the scene's
// audio mixer.
class AudioSource : public Component {
 public:
  std::string clip = "bite";
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool play_on_create = false;
  std::string group = "effects";  // whose volume it follows: "effects" or "ambience"

  // Starts the clip from its beginning, also when it is playing.
  void play();
  void stop();
  // True from play() until the clip has ended (never, if it loops) or stop().
  bool is_playing() const;

  void on_create() override;
  void on_destroy() override;

 private:
  int voice_ = 0;  // the mixer's voice, 0 for none
};

}  // namespace fm
