#include "platform/audio/play_sound.h"

#include "platform/audio/audio_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace fm {

int play_sound(Scene& scene, std::string_view clip, float volume, bool loop, Volumes::Group group,
               std::optional<glm::vec3> at) {
  auto sound = sound_clip(clip);
  if (!sound) return 0;
  AudioMixer& mixer = scene.system<AudioMixer>();
  // The settings may have changed since the last sound.
  if (Engine* engine = scene.engine()) mixer.set_volumes(Volumes::read(engine->preferences()));
  return mixer.start(std::move(sound), volume, loop, group, at);
}

}  // namespace fm
