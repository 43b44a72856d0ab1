#pragma once
#include <string_view>

namespace fm {

class Preferences;

// How loud the game plays, as the player set it in the settings: the
// master volume over everything, and one for each group of sounds. Kept
// in the preferences store; a store without them reads the defaults.
struct Volumes {
  enum class Group { effects, ambience };
  float master = 1.0f;    // 0..1
  float effects = 1.0f;   // bites, steps, clicks...
  float ambience = 0.6f;  // the calm background of the surface and the nest

  static constexpr std::string_view master_key = "volume_master";
  static constexpr std::string_view effects_key = "volume_effects";
  static constexpr std::string_view ambience_key = "volume_ambience";

  // What a voice of `group` is multiplied with.
  float gain(Group group) const;
  static Volumes read(const Preferences& preferences);
  void write(Preferences& preferences) const;
  // A group by its content name ("effects", "ambience"); effects otherwise.
  static Group group_named(std::string_view name);
};

}  // namespace fm
