#pragma once
#include <string>
#include <vector>

#include "platform/content/content_files.h"

namespace fm {

// Content read through SDL_RWops: on Android, SDL opens relative names
// from the APK's assets, which cannot be listed; the build writes every
// content name into "files.txt" (cmake/ContentIndex.cmake) for list().
// On a desktop `prefix` is a folder, which lets tests read it the same way.
class AssetContent : public ContentFiles {
 public:
  explicit AssetContent(std::string prefix = {});

  std::optional<std::string> read(std::string_view name) const override;
  bool contains(std::string_view name) const override;
  std::vector<std::string> list(std::string_view folder, std::string_view extension) const override;
  std::string describe(std::string_view name) const override;

  static constexpr std::string_view index_name = "files.txt";

 private:
  std::string prefix_;  // empty or ending in '/'
  std::vector<std::string> index_;
};

}  // namespace fm
