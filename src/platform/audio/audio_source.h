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
  bool positional = false;        // heard from where its object is when it starts

  // Starts the clip from its beginning, also when it is playing.
  void play();
  void stop();
  // Starts the clip silent and brings it to its volume over `seconds`.
  void play_fading_in(float seconds);
  // Brings the playing clip to `to` times its volume over `seconds`; at 0
  // it stops once silent.
  void fade_to(float to, float seconds);
  // True from play() until the clip has ended (never, if it loops) or stop().
  bool is_playing() const;

  void on_create() override;
  void on_destroy() override;

 private:
  int voice_ = 0;  // the mixer's voice, 0 for none
};

}  // namespace fm
