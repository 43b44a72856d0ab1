#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace fm {

// How large each kind of file the game reads may be. Each is far above
// what the game itself writes and small enough that a damaged or hostile
// file is refused before it is held in memory.
inline constexpr std::uintmax_t save_file_limit = std::uintmax_t{16} << 20;
// The store holds a copy of the last save besides the settings.
inline constexpr std::uintmax_t preferences_file_limit = std::uintmax_t{48} << 20;
inline constexpr std::uintmax_t content_file_limit = std::uintmax_t{64} << 20;
inline constexpr std::uintmax_t script_file_limit = std::uintmax_t{16} << 20;

struct FileText {
  std::optional<std::string> text;
  bool missing = false;  // there is no such file (not an error for every caller)
  std::string problem;   // why it was not read, when it was not
};

// The one way the game reads a file whole: only a regular file (never a
// folder, a pipe or a device, which could be endless or never answer), and
// only up to `limit` bytes, so a file too large is refused, not read.
FileText read_file_text(const std::filesystem::path& file, std::uintmax_t limit);

}  // namespace fm
