#include "platform/audio/audio_source.h"

#include <array>
#include <string_view>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/play_sound.h"
#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fm {

namespace {
constexpr std::array<std::string_view, 2> group_names{"effects", "ambience"};
}  // namespace

FM_COMPONENT(AudioSource) {
  type.field("clip", &AudioSource::clip, one_of(sound_clip_names))
      .field("volume", &AudioSource::volume, in_range(0, 10))
      .field("loop", &AudioSource::loop)
      .field("play_on_create", &AudioSource::play_on_create)
      .field("group", &AudioSource::group, one_of(group_names))
      .operation("play", &AudioSource::play)
      .operation("stop", &AudioSource::stop);
}

void AudioSource::play() {
  if (voice_) scene().system<AudioMixer>().stop(voice_);
  voice_ = play_sound(scene(), clip, volume, loop, Volumes::group_named(group));
  if (!voice_) log_warning("audio: '", object().path(), "' has no clip called '", clip, "'");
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
