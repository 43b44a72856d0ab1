#include "platform/content/content_location.h"

#include <SDL.h>

#include "platform/content/asset_content.h"
#include "platform/content/folder_content.h"

#ifndef FM_INSTALLED_CONTENT_RELATIVE
// Taken relative to the program's folder; a build can define it beforehand for another install
// layout.
#define FM_INSTALLED_CONTENT_RELATIVE "../share/formicarium"
#endif

namespace fm {

namespace {
bool holds_content(const std::filesystem::path& folder) {
  std::error_code error;
  // The overload with an error code gives false for an unreadable path instead of throwing, so the
  // search goes on to the next folder.
  return std::filesystem::is_regular_file(folder / content_marker, error);
}

std::string list_of(const std::vector<std::filesystem::path>& folders) {
  std::string text;
  for (const auto& folder : folders) text += "\n  " + (folder / content_marker).string();
  return text;
}
}  // namespace

std::vector<std::filesystem::path> content_candidates() {
  std::vector<std::filesystem::path> folders;
  char* base = SDL_GetBasePath();
  if (!base) return folders;
  const std::filesystem::path program_folder(base);
  // SDL allocated the string, so SDL must free it; the path above already holds a copy.
  SDL_free(base);
  folders.push_back(program_folder / "content");
  folders.push_back((program_folder / FM_INSTALLED_CONTENT_RELATIVE).lexically_normal());
  return folders;
}

std::filesystem::path find_content_folder(const std::filesystem::path& asked) {
  if (!asked.empty()) {
    // A folder asked for by name never falls back to the candidates.
    if (holds_content(asked)) return asked;
    throw ContentNotFound("no game content in the folder given with --content-dir; looked for" + list_of({asked}));
  }
  const auto candidates = content_candidates();
  for (const auto& folder : candidates) {
    if (holds_content(folder)) return folder;
  }
  throw ContentNotFound("the game's content is missing; looked for" + list_of(candidates) +
                        "\nReinstall the game, or point --content-dir at a content folder.");
}

std::shared_ptr<const ContentFiles> open_game_content(const std::filesystem::path& asked) {
#ifdef __ANDROID__
  if (asked.empty()) {
    auto assets = std::make_shared<AssetContent>();
    if (!assets->contains(content_marker))
      throw ContentNotFound("the APK's assets lack " + std::string(content_marker));
    return assets;
  }
#endif
  return std::make_shared<FolderContent>(find_content_folder(asked));
}

}  // namespace fm
