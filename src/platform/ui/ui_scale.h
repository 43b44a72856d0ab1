#pragma once
#include <glm/vec2.hpp>
#include <string_view>

namespace fm {

class Preferences;

// The player's interface size, a factor over the content's layout: text,
// buttons and panels grow together. Kept in the preferences store; a store
// from before it keeps the older text size ("text_scale", 1 to 1.5) as the
// interface size, and one with neither reads the platform's default.
struct UiScale {
  static constexpr std::string_view key = "ui_scale";
  static constexpr std::string_view older_text_key = "text_scale";
  static constexpr float smallest = 0.75f, largest = 2.0f;
  // Android's density-independent pixel: 1/160 inch.
  static constexpr float dp_per_inch = 160.0f;
  // The height a finger needs a button to have.
  static constexpr float finger_button_dp = 48.0f;

  static float read(const Preferences& preferences);
  static void write(Preferences& preferences, float scale);
  // The default when the player chose none: 1 on a desktop; on a phone the
  // factor that makes a button `button_units` high (the layout's lowest)
  // at least `finger_button_dp` tall on a screen of `dpi` pixels per inch
  // drawn at `pixels_per_unit`.
  static float phone_default(float dpi, float pixels_per_unit, float button_units);
  static void set_default(float scale);
  // The lowest button of the layout, reference units (the tour's skip).
  static constexpr float lowest_button_units = 40.0f;
  // On a phone, makes the default the finger's size for this screen (the
  // display's density from SDL: Android's densityDpi, so that dp are
  // Android's own); elsewhere the default stays 1.
  static void choose_platform_default(glm::ivec2 drawable_pixels);
};

}  // namespace fm
