#pragma once
#include <string_view>

namespace fm {

class Preferences;

// The player's text size, a factor over the content's sizes: text is
// drawn that much larger where its rectangle has room for it. Kept in the
// preferences store; a store without it reads 1.
struct TextSize {
  static constexpr std::string_view key = "text_scale";
  static constexpr float smallest = 1.0f, largest = 1.5f;
  static float read(const Preferences& preferences);
  static void write(Preferences& preferences, float scale);
};

}  // namespace fm
