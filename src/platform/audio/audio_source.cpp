#include "platform/audio/audio_source.h"

#include <array>
#include <string_view>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/play_sound.h"
#include "platform/content/type_builder.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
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
      .field("positional", &AudioSource::positional)
      .operation("play", &AudioSource::play)
      .operation("stop", &AudioSource::stop);
}

void AudioSource::play() {
  if (voice_) scene().system<AudioMixer>().stop(voice_);
  const std::optional<glm::vec3> at = positional ? std::optional(object().position()) : std::nullopt;
  voice_ = play_sound(scene(), clip, volume, loop, Volumes::group_named(group), at);
  if (!voice_ && !sound_clip(clip)) log_warning("audio: '", object().path(), "' has no clip called '", clip, "'");
}

void AudioSource::play_fading_in(float seconds) {
  play();
  if (seconds <= 0.0f) return;
  fade_to(0.0f, 0.0f);
  fade_to(1.0f, seconds);
}

void AudioSource::fade_to(float to, float seconds) {
  AudioMixer* mixer = voice_ ? scene().find_system<AudioMixer>() : nullptr;
  if (!mixer) return;
  mixer->fade(voice_, to * volume, seconds, to <= 0.0f);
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
