#include "platform/audio/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <glm/geometric.hpp>

#include "platform/core/log.h"

namespace fm {

namespace {
std::atomic<bool> device_allowed{false};
}

// The constructor reads this flag once, so a change affects only mixers made afterwards.
void AudioMixer::allow_device(bool allowed) { device_allowed = allowed; }

AudioMixer::AudioMixer() {
  if (!device_allowed) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_info("no sound: ", SDL_GetError());
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = SoundClip::sample_rate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = &AudioMixer::callback;
  wanted.userdata = this;
  // With no spec asked back and no changes allowed, SDL converts to the hardware's format itself,
  // so `mix` can rely on mono floats at the clip rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    log_info("no sound: ", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioMixer::~AudioMixer() {
  if (device_ == 0) return;
  // Closing ends the callbacks before the voices and the mutex they use are destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioMixer::start(std::shared_ptr<const SoundClip> clip, float volume, bool loop, Volumes::Group group,
                      std::optional<glm::vec3> at) {
  if (!clip) return 0;
  std::lock_guard lock(guard_);
  const float distance_gain = gain_at(at);
  const float own = std::clamp(volume, 0.0f, 1.0f);
  if (distance_gain <= 0.0f || !make_room(*clip, own * distance_gain)) return 0;
  ++started_[clip->name];
  Voice voice{next_voice_, std::move(clip)};
  voice.volume = voice.target = own;
  voice.loop = loop;
  voice.group = group;
  voice.at = at;
  voice.distance_gain = distance_gain;
  voices_.push_back(std::move(voice));
  return next_voice_++;
}

// The faintest voice of the clip goes for a louder one once the clip has
// all its voices.
bool AudioMixer::make_room(const SoundClip& clip, float loudness) {
  auto faintest = voices_.end();
  int playing = 0;
  for (auto v = voices_.begin(); v != voices_.end(); ++v) {
    if (v->clip.get() != &clip) continue;
    ++playing;
    if (faintest == voices_.end() || v->loudness() < faintest->loudness()) faintest = v;
  }
  if (playing < voices_per_clip) return true;
  if (faintest->loudness() >= loudness) return false;
  voices_.erase(faintest);
  return true;
}

float AudioMixer::distance_gain(float distance) {
  if (distance <= full_volume_distance) return 1.0f;
  if (distance >= audible_distance) return 0.0f;
  // Falls as 1 / distance, and over the last quarter of hearing to nothing,
  // so that a voice leaves hearing without a step.
  constexpr float fade_from = audible_distance * 0.75f;
  const float edge = std::clamp((audible_distance - distance) / (audible_distance - fade_from), 0.0f, 1.0f);
  return full_volume_distance / distance * edge;
}

float AudioMixer::gain_at(const std::optional<glm::vec3>& at) const {
  if (!at || !listener_) return 1.0f;
  return distance_gain(glm::distance(*at, *listener_));
}

void AudioMixer::set_listener(const glm::vec3& position) {
  std::lock_guard lock(guard_);
  listener_ = position;
  listener_told_ = true;
}

std::map<std::string, int, std::less<>> AudioMixer::started() const {
  std::lock_guard lock(guard_);
  return started_;
}

void AudioMixer::set_volumes(const Volumes& volumes) {
  std::lock_guard lock(guard_);
  volumes_ = volumes;
}

Volumes AudioMixer::volumes() const {
  std::lock_guard lock(guard_);
  return volumes_;
}

void AudioMixer::stop(int voice) {
  std::lock_guard lock(guard_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::fade(int voice, float volume, float seconds, bool then_stop) {
  std::lock_guard lock(guard_);
  for (Voice& v : voices_) {
    if (v.id != voice) continue;
    v.target = std::clamp(volume, 0.0f, 1.0f);
    v.stop_when_silent = then_stop;
    const float samples = std::max(seconds, 0.0f) * SoundClip::sample_rate;
    v.fade_per_sample = samples >= 1.0f ? std::abs(v.target - v.volume) / samples : 0.0f;
    if (samples < 1.0f) v.volume = v.target;
  }
}

bool AudioMixer::is_playing(int voice) const {
  std::lock_guard lock(guard_);
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

bool AudioMixer::Voice::ended() const {
  if (stop_when_silent && volume <= 0.0f && target <= 0.0f) return true;
  return !loop && position >= clip->samples.size();
}

void AudioMixer::Voice::step_fade(size_t samples) {
  if (volume == target) return;
  const float step = fade_per_sample * static_cast<float>(samples);
  volume = volume < target ? std::min(volume + step, target) : std::max(volume - step, target);
}

void AudioMixer::after_tick(float frame_time) {
  {
    std::lock_guard lock(guard_);
    if (!listener_told_) listener_.reset();
    listener_told_ = false;
    for (Voice& v : voices_) v.distance_gain = gain_at(v.at);
  }
  if (device_ != 0) return;  // the device's own clock moves the voices
  advance(static_cast<size_t>(std::max(frame_time, 0.0f) * SoundClip::sample_rate));
}

void AudioMixer::advance(size_t samples) {
  std::lock_guard lock(guard_);
  for (Voice& v : voices_) {
    v.position += samples;
    if (v.loop && !v.clip->samples.empty()) v.position %= v.clip->samples.size();
    v.step_fade(samples);
  }
  std::erase_if(voices_, [](const Voice& v) { return v.ended(); });
}

void AudioMixer::callback(void* self, uint8_t* stream, int bytes) {
  static_cast<AudioMixer*>(self)->mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

void AudioMixer::mix(float* out, size_t count) {
  std::fill(out, out + count, 0.0f);
  std::lock_guard lock(guard_);
  for (Voice& v : voices_) {
    const std::vector<float>& samples = v.clip->samples;
    const float gain = v.distance_gain * volumes_.gain(v.group);
    for (size_t i = 0; i < count && !samples.empty(); ++i) {
      if (v.position >= samples.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      v.step_fade(1);
      out[i] += samples[v.position++] * v.volume * gain;
    }
  }
  for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  std::erase_if(voices_, [](const Voice& v) { return v.ended(); });
}

}  // namespace fm
