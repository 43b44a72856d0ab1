#include "platform/data_folder.h"

#include <algorithm>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log.h"

namespace fm {

namespace fs = std::filesystem;

// An existing folder is no error, and a failure is only logged: the object is still built.
DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec) log_error("cannot create the data folder ", root_.string(), ": ", ec.message());
}

std::optional<fs::path> DataFolder::default_root() {
  char* path = SDL_GetPrefPath("Formicarium", "Formicarium");
  if (!path) return std::nullopt;
  fs::path result(path);
  SDL_free(path);
  return result;
}

bool DataFolder::is_valid_name(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (const char c : name) {
    // Where char is signed, the bytes of UTF-8 letters are negative and would count as control
    // characters; unsigned, 0xC3 is 195 and passes.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

namespace {
bool refuse(std::string_view what, std::string_view name) {
  log_warning(what, ": '", name, "' is not a plain file name in the data folder; refused");
  return false;
}
}  // namespace

bool DataFolder::write_text(std::string_view name, std::string_view text) const {
  if (!is_valid_name(name)) return refuse("write", name);
  const fs::path target = path_of(name);
  const fs::path temporary = path_of(std::string(name) + ".tmp");
  {
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
      log_error("cannot write ", temporary.string());
      return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
      log_error("writing ", temporary.string(), " failed; ", target.string(), " is unchanged");
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) {
    log_error("cannot replace ", target.string(), ": ", ec.message());
    fs::remove(temporary, ec);
    return false;
  }
  // The rename itself lives in the folder; until the folder is on disk a
  // power cut could bring the old file back, or none.
  if (!sync_folder()) {
    log_error("the folder of ", target.string(), " could not be flushed to disk");
    return false;
  }
  return true;
}

bool DataFolder::sync_folder() const {
  const int folder = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool synced = ::fsync(folder) == 0;
  return ::close(folder) == 0 && synced;
}

std::optional<std::string> DataFolder::read_text(std::string_view name) const {
  if (!is_valid_name(name)) {
    refuse("read", name);
    return std::nullopt;
  }
  std::ifstream in(path_of(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A file holding "a\r\nb\n" gives "a" and "b", with no empty third line; an empty file gives an
// empty list, not nullopt.
std::optional<std::vector<std::string>> DataFolder::read_lines(std::string_view name) const {
  auto text = read_text(name);
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool DataFolder::exists(std::string_view name) const {
  std::error_code ec;
  return is_valid_name(name) && fs::is_regular_file(path_of(name), ec);
}

bool DataFolder::remove(std::string_view name) const {
  if (!is_valid_name(name)) return refuse("delete", name);
  std::error_code ec;
  const bool removed = fs::remove(path_of(name), ec);
  // Deleting a file that is not there sets no error code, so it returns false without a log line.
  if (ec) log_error("cannot delete ", path_of(name).string(), ": ", ec.message());
  return removed;
}

std::vector<std::string> DataFolder::list(std::string_view pattern) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (matches_pattern(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> DataFolder::keep_aside(std::string_view name, std::string_view suffix) const {
  if (!is_valid_name(name)) return std::nullopt;
  for (int n = 0; n < 1000; ++n) {
    // With name "a" and suffix ".bak" the tries are "a.bak", "a.bak.1" and so on to "a.bak.999".
    // Taken names are skipped because a rename would silently replace the file there.
    std::string aside = std::string(name) + std::string(suffix) + (n ? "." + std::to_string(n) : "");
    if (exists(aside)) continue;
    std::error_code ec;
    fs::rename(path_of(name), path_of(aside), ec);
    if (ec) return std::nullopt;
    return aside;
  }
  return std::nullopt;
}

bool matches_pattern(std::string_view text, std::string_view pattern) {
  // Iterative wildcard match with backtracking to the last '*'.
  size_t t = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      // The last '*' takes one more character and matching resumes behind it. For "aab" against
      // "*ab", the first 'a' matches, the second fails against 'b', so mark goes to 1 and "ab" is
      // matched from there.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over is a mismatch: "ab" does not match "ab?".
  return p == pattern.size();
}

}  // namespace fm
