#include "platform/audio/volumes.h"

#include <algorithm>

#include "platform/storage/preferences.h"

namespace fm {

namespace {
float level(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

float Volumes::gain(Group group) const { return level(master) * level(group == Group::ambience ? ambience : effects); }

Volumes Volumes::read(const Preferences& preferences) {
  const Volumes defaults;
  return {level(preferences.get_float(master_key, defaults.master)),
          level(preferences.get_float(effects_key, defaults.effects)),
          level(preferences.get_float(ambience_key, defaults.ambience))};
}

void Volumes::write(Preferences& preferences) const {
  preferences.set_float(master_key, level(master));
  preferences.set_float(effects_key, level(effects));
  preferences.set_float(ambience_key, level(ambience));
}

Volumes::Group Volumes::group_named(std::string_view name) {
  return name == "ambience" ? Group::ambience : Group::effects;
}

}  // namespace fm
