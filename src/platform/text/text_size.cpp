#include "platform/text/text_size.h"

#include <algorithm>

#include "platform/storage/preferences.h"

namespace fm {

float TextSize::read(const Preferences& preferences) {
  return std::clamp(preferences.get_float(key, smallest), smallest, largest);
}

void TextSize::write(Preferences& preferences, float scale) {
  preferences.set_float(key, std::clamp(scale, smallest, largest));
}

}  // namespace fm
