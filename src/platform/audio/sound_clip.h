#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

// A mono sound at the mixer's rate, made in code: no sound files needed.
struct SoundClip {
  static constexpr int sample_rate = 44100;
  std::string name;            // as sound_clip() knows it
  std::vector<float> samples;  // -1..1
  float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sample_rate); }
};

// The game's clips by name ("meadow" and "burrow" are calm ambience that
// loops without a seam at its ends). Null for an unknown name. Each is made once,
// on first use.
inline constexpr std::array<std::string_view, 13> sound_clip_names = {
    "bite", "click", "chime", "buzz", "dig", "step", "pick", "drop", "eat", "sting", "lay", "meadow", "burrow"};
std::shared_ptr<const SoundClip> sound_clip(std::string_view name);

}  // namespace fm
