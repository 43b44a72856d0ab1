#include "platform/content/content_files.h"

#include "platform/content/content_error.h"

namespace fm {

std::string ContentFiles::read_required(std::string_view name) const {
  if (auto text = read(name)) return std::move(*text);
  throw ContentError(describe(name) + ": missing from the game's content");
}

bool ContentFiles::is_valid_name(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The <= lets a trailing '/' be seen: for "a/" the second round starts at 2, the size, finds an
  // empty part and rejects the name.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace fm
