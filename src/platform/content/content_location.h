#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/content_files.h"

namespace fm {

// No folder holds the game's content; the message names every place
// looked in, for the player or the packager.
class ContentNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file every content tree has; its presence marks a content folder.
inline constexpr const char* content_marker = "scenes/build_list.json";

// Where the game looks for its content when no folder is given, first
// match wins: "content" beside the program (the build folder, a portable
// copy), then the installed tree "../share/formicarium" beside its bin/.
// Nothing compiled in points at the source tree.
std::vector<std::filesystem::path> content_candidates();

// The content folder to use: `asked` (--content-dir) when given, else the
// first candidate that holds the marker. Throws ContentNotFound.
std::filesystem::path find_content_folder(const std::filesystem::path& asked = {});

// The game's content for this platform: the APK's assets on Android,
// otherwise the folder find_content_folder() picks.
std::shared_ptr<const ContentFiles> open_game_content(const std::filesystem::path& asked = {});

}  // namespace fm
