#include "platform/audio/sound_clip.h"

#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <string>

namespace fm {

namespace {

constexpr float two_pi = 6.2831853f;

// `seconds` of sound from `wave(t)`, t in seconds.
template <class Wave>
std::shared_ptr<SoundClip> make(float seconds, Wave wave) {
  auto clip = std::make_shared<SoundClip>();
  const auto count = static_cast<size_t>(seconds * SoundClip::sample_rate);
  clip->samples.resize(count);
  for (size_t i = 0; i < count; ++i) clip->samples[i] = wave(static_cast<float>(i) / SoundClip::sample_rate);
  return clip;
}

std::shared_ptr<SoundClip> generate(std::string_view name) {
  std::minstd_rand noise_source(7);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  if (name == "bite") {
    // Two quick clicks of filtered noise: mandibles closing.
    float low = 0.0f;
    return make(0.18f, [&](float t) {
      low += (noise(noise_source) - low) * 0.35f;
      const float first = std::exp(-t * 90.0f);
      const float second = t > 0.07f ? std::exp(-(t - 0.07f) * 70.0f) : 0.0f;
      return low * 0.8f * (first + second);
    });
  }
  if (name == "click")
    return make(0.05f, [](float t) { return std::sin(two_pi * 1800.0f * t) * std::exp(-t * 120.0f) * 0.6f; });
  if (name == "chime") {
    return make(0.6f, [](float t) {
      return (std::sin(two_pi * 880.0f * t) + 0.5f * std::sin(two_pi * 1320.0f * t)) * std::exp(-t * 6.0f) * 0.35f;
    });
  }
  if (name == "buzz") {
    // A wing drone: a saw wave with a slow wobble.
    return make(0.8f, [](float t) {
      const float f = 190.0f + 12.0f * std::sin(two_pi * 5.0f * t);
      const float saw = 2.0f * (t * f - std::floor(t * f + 0.5f));
      return saw * 0.25f * std::min(1.0f, t * 20.0f) * std::min(1.0f, (0.8f - t) * 20.0f);
    });
  }
  if (name == "dig") {
    float low = 0.0f;
    return make(0.3f, [&](float t) {
      low += (noise(noise_source) - low) * 0.08f;
      return low * 2.5f * std::exp(-t * 12.0f);
    });
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const SoundClip> sound_clip(std::string_view name) {
  static std::mutex guard;
  static std::map<std::string, std::shared_ptr<SoundClip>, std::less<>> made;
  std::lock_guard lock(guard);
  auto found = made.find(name);
  if (found != made.end()) return found->second;
  auto clip = generate(name);
  if (clip) made.emplace(std::string(name), clip);
  return clip;
}

}  // namespace fm
