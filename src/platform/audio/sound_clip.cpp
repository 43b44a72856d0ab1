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
  // For example, 0.05 s at 44100 samples per second gives 2205 samples.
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
  if (name == "step") {
    // A foot set down on earth: a soft tick of dull noise.
    float low = 0.0f;
    return make(0.05f, [&](float t) {
      low += (noise(noise_source) - low) * 0.2f;
      return low * 1.2f * std::exp(-t * 80.0f);
    });
  }
  if (name == "pick" || name == "drop") {
    // A blip that rises when something is taken up and falls when let go.
    const bool up = name == "pick";
    const float seconds = up ? 0.09f : 0.14f;
    float phase = 0.0f;
    return make(seconds, [&, up, seconds](float t) {
      const float f = up ? 520.0f + 2600.0f * t : 480.0f - 1500.0f * t;
      phase += two_pi * f / SoundClip::sample_rate;
      return std::sin(phase) * 0.4f * std::exp(-t * (up ? 25.0f : 18.0f)) * std::min(1.0f, (seconds - t) * 80.0f);
    });
  }
  if (name == "eat") {
    // Three crunches of bright noise.
    float low = 0.0f;
    return make(0.45f, [&](float t) {
      low += (noise(noise_source) - low) * 0.6f;
      const float in_bite = std::fmod(t, 0.15f);
      return low * 0.55f * std::exp(-in_bite * 45.0f);
    });
  }
  if (name == "sting") {
    // An insect's attack: a harsh, falling rasp.
    return make(0.25f, [&](float t) {
      const float f = 340.0f - 300.0f * t;
      const float saw = 2.0f * (t * f - std::floor(t * f + 0.5f));
      return (saw * 0.7f + noise(noise_source) * 0.3f) * 0.45f * std::exp(-t * 9.0f);
    });
  }
  if (name == "lay") {
    // The queen lays: a soft, low drop.
    float phase = 0.0f;
    return make(0.3f, [&](float t) {
      phase += two_pi * (190.0f - 180.0f * t) / SoundClip::sample_rate;
      return std::sin(phase) * 0.5f * std::exp(-t * 11.0f) * std::min(1.0f, t * 200.0f);
    });
  }
  if (name == "meadow" || name == "burrow") {
    // Wind over grass (the surface), or the low hum of earth around the
    // tunnels (the nest): filtered noise whose swell repeats every loop.
    const bool surface = name == "meadow";
    constexpr float loop = 4.0f;
    float low = 0.0f;
    auto clip = make(loop, [&, surface](float t) {
      low += (noise(noise_source) - low) * (surface ? 0.05f : 0.012f);
      const float swell = 0.75f + 0.25f * std::sin(two_pi * t / loop);
      return low * (surface ? 0.9f : 1.6f) * swell;
    });
    // The ends meet: a short cross-fade of the last samples into the first.
    const size_t fade = SoundClip::sample_rate / 20;
    auto& samples = clip->samples;
    for (size_t i = 0; i < fade; ++i) {
      const float w = static_cast<float>(i) / static_cast<float>(fade);
      samples[i] = samples[i] * w + samples[samples.size() - fade + i] * (1.0f - w);
    }
    samples.resize(samples.size() - fade);
    return clip;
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
  if (!clip) return nullptr;
  clip->name = std::string(name);
  made.emplace(clip->name, clip);
  return clip;
}

}  // namespace fm
