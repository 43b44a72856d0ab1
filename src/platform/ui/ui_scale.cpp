#include "platform/ui/ui_scale.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/storage/preferences.h"
#include "platform/ui/canvas.h"

namespace fm {

namespace {
float default_scale = 1.0f;
}

float UiScale::read(const Preferences& preferences) {
  float scale = default_scale;
  if (preferences.has_key(key)) {
    scale = preferences.get_float(key, default_scale);
  } else if (preferences.has_key(older_text_key)) {
    scale = preferences.get_float(older_text_key, default_scale);
  }
  if (!std::isfinite(scale)) scale = default_scale;
  return std::clamp(scale, smallest, largest);
}

void UiScale::write(Preferences& preferences, float scale) {
  preferences.set_float(key, std::clamp(scale, smallest, largest));
  preferences.delete_key(older_text_key);
}

float UiScale::phone_default(float dpi, float pixels_per_unit, float button_units) {
  if (!(dpi > 0.0f) || !(pixels_per_unit > 0.0f) || !(button_units > 0.0f)) return 1.0f;
  const float wanted_pixels = finger_button_dp * dpi / dp_per_inch;
  return std::clamp(wanted_pixels / (button_units * pixels_per_unit), 1.0f, largest);
}

void UiScale::set_default(float scale) { default_scale = std::clamp(scale, smallest, largest); }

void UiScale::choose_platform_default(glm::ivec2 drawable_pixels) {
#ifdef __ANDROID__
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) return;
  const float per_unit = Canvas{}.scale_for(glm::vec2(drawable_pixels));
  set_default(phone_default(dpi, per_unit, lowest_button_units));
#else
  (void)drawable_pixels;
#endif
}

}  // namespace fm
