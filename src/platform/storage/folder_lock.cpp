#include "platform/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/log.h"

namespace fm {

namespace {

// The holder writes its process number into the file, for the message.
std::string holder_of(int descriptor) {
  char text[32] = {};
  const ssize_t n = ::pread(descriptor, text, sizeof text - 1, 0);
  std::string holder = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  return holder.find_first_not_of("0123456789") == std::string::npos ? holder : std::string();
}

void write_holder(int descriptor) {
  const std::string text = std::to_string(::getpid()) + "\n";
  if (::ftruncate(descriptor, 0) != 0 || ::pwrite(descriptor, text.data(), text.size(), 0) < 0) {
    log_warning("the lock file cannot name this game: ", std::strerror(errno));
  }
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / file_name;
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    log_warning("cannot make the lock file ", path.string(), " (", std::strerror(errno),
                "); another game on this folder would not be noticed");
    return;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    const std::string holder = holder_of(descriptor);
    ::close(descriptor);
    if (reason != EWOULDBLOCK) {
      log_warning("cannot lock ", path.string(), " (", std::strerror(reason), ")");
      return;
    }
    throw DataFolderInUse("another Formicarium" + (holder.empty() ? "" : " (process " + holder + ")") +
                          " is using the data folder " + folder.string() +
                          "; close it first, or give this one its own folder with --data-dir");
  }
  write_holder(descriptor);
  descriptor_ = descriptor;
}

FolderLock::~FolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace fm
