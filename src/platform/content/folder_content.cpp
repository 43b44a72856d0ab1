#include "platform/content/folder_content.h"

#include <algorithm>

#include "platform/content/content_error.h"
#include "platform/storage/file_reading.h"

namespace fm {

std::optional<std::string> FolderContent::read(std::string_view name) const {
  if (!contains(name)) return std::nullopt;
  FileText read = read_file_text(root_ / std::string(name), content_file_limit);
  if (!read.text && !read.missing) throw ContentError(describe(name) + ": cannot be read (" + read.problem + ")");
  return std::move(read.text);
}

bool FolderContent::contains(std::string_view name) const {
  std::error_code error;
  return is_valid_name(name) && std::filesystem::is_regular_file(root_ / std::string(name), error);
}

std::vector<std::string> FolderContent::list(std::string_view folder, std::string_view extension) const {
  std::vector<std::string> names;
  if (!folder.empty() && !is_valid_name(folder)) return names;
  std::error_code error;
  const std::filesystem::path start = folder.empty() ? root_ : root_ / std::string(folder);
  // A missing start folder sets the error at once, so the result is empty rather than an
  // exception.
  for (auto it = std::filesystem::recursive_directory_iterator(start, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    // Makes the path relative to the root, with '/' on every platform, so that read() accepts it.
    const std::string name = it->path().lexically_relative(root_).generic_string();
    if (name.ends_with(extension)) names.push_back(name);
  }
  // Directory iteration has no set order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string FolderContent::describe(std::string_view name) const { return (root_ / std::string(name)).string(); }

}  // namespace fm
