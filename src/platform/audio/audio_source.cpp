#include "platform/audio/audio_source.h"

#include "platform/audio/audio_mixer.h"
#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fm {

FM_COMPONENT(AudioSource) {
  type.field("clip", &AudioSource::clip, one_of(sound_clip_names))
      .field("volume", &AudioSource::volume, in_range(0, 10))
      .field("loop", &AudioSource::loop)
      .field("play_on_create", &AudioSource::play_on_create)
      .operation("play", &AudioSource::play)
      .operation("stop", &AudioSource::stop);
}

void AudioSource::play() {
  AudioMixer& mixer = scene().system<AudioMixer>();
  if (voice_) mixer.stop(voice_);
  auto sound = sound_clip(clip);
  if (!sound) {
    log_warning("audio: '", object().path(), "' has no clip called '", clip, "'");
    voice_ = 0;
    return;
  }
  voice_ = mixer.start(std::move(sound), volume, loop);
}

void AudioSource::stop() {
  if (!voice_) return;
  if (AudioMixer* mixer = scene().find_system<AudioMixer>()) mixer->stop(voice_);
  voice_ = 0;
}

bool AudioSource::is_playing() const {
  const AudioMixer* mixer = voice_ ? scene().find_system<AudioMixer>() : nullptr;
  return mixer && mixer->is_playing(voice_);
}

void AudioSource::on_create() {
  if (play_on_create) play();
}

void AudioSource::on_destroy() { stop(); }

}  // namespace fm
