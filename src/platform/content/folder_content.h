#pragma once
#include <filesystem>

#include "platform/content/content_files.h"

namespace fm {

// Content read from a folder on disk: the build folder's copy, the
// installed share/formicarium, or the folder given with --content-dir.
class FolderContent : public ContentFiles {
 public:
  explicit FolderContent(std::filesystem::path root) : root_(std::move(root)) {}

  std::optional<std::string> read(std::string_view name) const override;
  bool contains(std::string_view name) const override;
  std::vector<std::string> list(std::string_view folder, std::string_view extension) const override;
  std::string describe(std::string_view name) const override;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace fm
