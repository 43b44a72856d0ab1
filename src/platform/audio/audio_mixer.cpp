#include "platform/audio/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/core/log.h"

namespace fm {

namespace {
std::atomic<bool> device_allowed{false};
}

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
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioMixer::start(std::shared_ptr<const SoundClip> clip, float volume, bool loop, Volumes::Group group) {
  if (!clip) return 0;
  std::lock_guard lock(guard_);
  voices_.push_back(Voice{next_voice_, std::move(clip), 0, std::clamp(volume, 0.0f, 1.0f), loop, group});
  return next_voice_++;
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

bool AudioMixer::is_playing(int voice) const {
  std::lock_guard lock(guard_);
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::after_tick(float frame_time) {
  if (device_ != 0) return;  // the device's own clock moves the voices
  advance(static_cast<size_t>(std::max(frame_time, 0.0f) * SoundClip::sample_rate));
}

void AudioMixer::advance(size_t samples) {
  std::lock_guard lock(guard_);
  for (Voice& v : voices_) {
    v.position += samples;
    if (v.loop && !v.clip->samples.empty()) v.position %= v.clip->samples.size();
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples.size(); });
}

void AudioMixer::callback(void* self, uint8_t* stream, int bytes) {
  static_cast<AudioMixer*>(self)->mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

void AudioMixer::mix(float* out, size_t count) {
  std::fill(out, out + count, 0.0f);
  std::lock_guard lock(guard_);
  for (Voice& v : voices_) {
    const std::vector<float>& samples = v.clip->samples;
    const float gain = v.volume * volumes_.gain(v.group);
    for (size_t i = 0; i < count && !samples.empty(); ++i) {
      if (v.position >= samples.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      out[i] += samples[v.position++] * gain;
    }
  }
  for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); });
}

}  // namespace fm
