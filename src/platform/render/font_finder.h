#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace fm {

class ContentFiles;

// A font on this system that has Chinese glyphs: the known places of
// Debian's fonts-wqy-microhei and fonts-noto-cjk first, then fontconfig.
std::optional<std::filesystem::path> find_cjk_font();

// The interface's font as bytes, and where they came from (for messages).
struct FontFile {
  std::string bytes;
  std::string origin;
};

// The font the interface draws with: one shipped in the game's own content
// under fonts/ (a phone has no system font the game can find, so its APK
// carries one), else the system's. Throws std::runtime_error naming every
// place it looked when there is none.
FontFile load_interface_font(const ContentFiles& content);

// The content folder a shipped font goes in; the first .ttf, .otf or .ttc
// file there, by name, is taken.
inline constexpr const char* content_font_folder = "fonts";

// What to tell the player when there is none.
inline constexpr const char* missing_font_message =
    "no font with Chinese characters was found; install fonts-wqy-microhei or fonts-noto-cjk "
    "(apt install fonts-wqy-microhei)";

}  // namespace fm
