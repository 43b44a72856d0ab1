#include "platform/content/asset_content.h"

#include <SDL.h>

#include <algorithm>

namespace fm {

AssetContent::AssetContent(std::string prefix) : prefix_(std::move(prefix)) {
  if (!prefix_.empty() && prefix_.back() != '/') prefix_ += '/';
  // Without an index file the listing is empty: list() then finds nothing, though read() and
  // contains() still work.
  const std::string listing = read(index_name).value_or("");
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string name = listing.substr(start, end - start);
    // An index with CRLF line ends would otherwise leave a '\r' in each name, which
    // is_valid_name() rejects.
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (is_valid_name(name)) index_.push_back(std::move(name));
    start = end + 1;
  }
  // Sorted once here, so that list() can filter in order and need not sort.
  std::sort(index_.begin(), index_.end());
}

std::optional<std::string> AssetContent::read(std::string_view name) const {
  if (!is_valid_name(name)) return std::nullopt;
  const std::string path = prefix_ + std::string(name);
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string text;
  char buffer[16384];
  size_t got = 0;
  while ((got = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0) text.append(buffer, got);
  SDL_RWclose(file);
  return text;
}

bool AssetContent::contains(std::string_view name) const {
  if (!is_valid_name(name)) return false;
  const std::string path = prefix_ + std::string(name);
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return false;
  SDL_RWclose(file);
  return true;
}

std::vector<std::string> AssetContent::list(std::string_view folder, std::string_view extension) const {
  std::vector<std::string> names;
  // The added '/' keeps folder "scenes" from matching "scenes2/a.json".
  const std::string start = folder.empty() ? std::string() : std::string(folder) + "/";
  for (const std::string& name : index_) {
    if (name.starts_with(start) && name.ends_with(extension)) names.push_back(name);
  }
  return names;
}

std::string AssetContent::describe(std::string_view name) const {
  return (prefix_.empty() ? "assets/" : prefix_) + std::string(name);
}

}  // namespace fm
