#pragma once
#include <filesystem>
#include <optional>

namespace fm {

// A font on this system that has Chinese glyphs: the known places of
// Debian's fonts-wqy-microhei and fonts-noto-cjk first, then fontconfig.
std::optional<std::filesystem::path> find_cjk_font();

// What to tell the player when there is none.
inline constexpr const char* missing_font_message =
    "no font with Chinese characters was found; install fonts-wqy-microhei or fonts-noto-cjk "
    "(apt install fonts-wqy-microhei)";

}  // namespace fm
