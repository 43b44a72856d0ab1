#include "platform/storage/temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <system_error>

namespace fm {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view prefix = ".formicarium-";
constexpr std::string_view suffix = ".tmp";

std::string new_name() {
  thread_local std::random_device device;
  char name[64];
  std::snprintf(name, sizeof name, "%.*s%ld-%08x%.*s", static_cast<int>(prefix.size()), prefix.data(),
                static_cast<long>(::getpid()), static_cast<unsigned>(device()), static_cast<int>(suffix.size()),
                suffix.data());
  return name;
}

bool is_running(long process) {
  if (process == static_cast<long>(::getpid())) return true;
  return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

}  // namespace

std::optional<TemporaryFile> create_temporary_file(const fs::path& folder, std::string& error) {
  // A name taken already (by chance, or planted) is simply passed over.
  for (int attempt = 0; attempt < 64; ++attempt) {
    const fs::path path = folder / new_name();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0) return TemporaryFile{descriptor, path};
    if (errno != EEXIST) {
      error = std::string(std::strerror(errno)) + " (" + path.string() + ")";
      return std::nullopt;
    }
  }
  error = "no free name for a temporary file in " + folder.string();
  return std::nullopt;
}

std::optional<long> temporary_file_writer(const std::string& name) {
  const std::string_view text(name);
  if (!text.starts_with(prefix) || !text.ends_with(suffix)) return std::nullopt;
  const std::string_view middle = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  long process = 0;
  const auto [rest, fault] = std::from_chars(middle.data(), middle.data() + middle.size(), process);
  if (fault != std::errc() || process <= 0 || rest == middle.data() + middle.size() || *rest != '-') {
    return std::nullopt;
  }
  return process;
}

size_t clear_stale_temporary_files(const fs::path& folder) {
  size_t removed = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const auto writer = temporary_file_writer(entry.path().filename().string());
    if (!writer || is_running(*writer)) continue;
    std::error_code ignored;
    removed += fs::remove(entry.path(), ignored) ? 1 : 0;
  }
  return removed;
}

}  // namespace fm
