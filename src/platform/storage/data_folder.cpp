#include "platform/storage/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/temporary_file.h"

namespace fm {

namespace fs = std::filesystem;

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec) log_error("cannot create the data folder ", root_.string(), ": ", ec.message());
}

bool DataFolder::is_valid_name(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (const char c : name) {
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
  std::string error;
  if (write_atomically(path_of(name), text, error)) return true;
  log_error(error);
  return false;
}

namespace {
// Every byte, or the reason it could not be written.
int write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}
}  // namespace

bool DataFolder::write_atomically(const fs::path& target, std::string_view bytes, std::string& error) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string reason;
  const auto temporary = create_temporary_file(folder, reason);
  if (!temporary) {
    error = "cannot write " + target.string() + ": " + reason;
    return false;
  }
  const auto failed = [&](int code) {
    error = "cannot write " + target.string() + ": " + std::strerror(code) + "; it is unchanged";
    std::error_code ignored;
    fs::remove(temporary->path, ignored);
    return false;
  };
  // The first failing step gives the reason; the file is closed anyway.
  int code = write_all(temporary->descriptor, bytes);
  if (::fsync(temporary->descriptor) != 0 && code == 0) code = errno;
  if (::close(temporary->descriptor) != 0 && code == 0) code = errno;
  if (code != 0) return failed(code);
  if (::rename(temporary->path.c_str(), target.c_str()) != 0) return failed(errno);
  // The rename itself lives in the folder; until the folder is on disk a
  // power cut could bring the old file back, or none.
  if (!sync_folder(folder)) {
    error = "the folder of " + target.string() + " could not be flushed to disk";
    return false;
  }
  return true;
}

void DataFolder::clear_stale_temporaries() const { clear_stale_temporary_files(root_); }

bool DataFolder::sync_folder() const { return sync_folder(root_); }

bool DataFolder::sync_folder(const fs::path& folder_path) {
  const int folder = ::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool synced = ::fsync(folder) == 0;
  return ::close(folder) == 0 && synced;
}

std::optional<std::string> DataFolder::read_text(std::string_view name, std::string* error,
                                                 std::uintmax_t limit) const {
  if (!is_valid_name(name)) {
    refuse("read", name);
    if (error) *error = "not a plain file name";
    return std::nullopt;
  }
  FileText read = read_file_text(path_of(name), limit);
  // No file is no error; any other reason (no permission, a pipe) is one.
  if (!read.text && error && !read.missing) *error = read.problem;
  return std::move(read.text);
}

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
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace fm
