#include "platform/storage/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fm {

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string megabytes(std::uintmax_t bytes) {
  return std::to_string((bytes + (std::uintmax_t{1} << 20) - 1) >> 20) + " MB";
}

std::string too_large(std::uintmax_t limit) { return "larger than the " + megabytes(limit) + " such a file may be"; }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileText read_file_text(const std::filesystem::path& file, std::uintmax_t limit) {
  FileText result;
  // Not blocking, so that opening a pipe nobody writes to returns at once.
  const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (in.get() < 0) {
    result.missing = errno == ENOENT;
    result.problem = result.missing ? "there is no such file" : std::strerror(errno);
    return result;
  }
  struct stat status {};
  if (::fstat(in.get(), &status) != 0) {
    result.problem = std::strerror(errno);
    return result;
  }
  if (!S_ISREG(status.st_mode)) {
    result.problem = std::string("it is ") + kind_of(status.st_mode) + ", not a file";
    return result;
  }
  if (static_cast<std::uintmax_t>(status.st_size) > limit) {
    result.problem = "it is " + too_large(limit);
    return result;
  }
  std::string text(static_cast<size_t>(status.st_size), '\0');
  size_t length = 0;
  for (;;) {
    // The file may grow while it is read; one byte past the limit tells.
    if (length == text.size()) {
      if (text.size() > limit) break;
      text.resize(std::min<std::uintmax_t>(limit + 1, text.size() + (64u << 10)));
    }
    const ssize_t n = ::read(in.get(), text.data() + length, text.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.problem = std::strerror(errno);
      return result;
    }
    if (n == 0) break;
    length += static_cast<size_t>(n);
  }
  if (length > limit) {
    result.problem = "it is " + too_large(limit);
    return result;
  }
  text.resize(length);
  result.text = std::move(text);
  return result;
}

}  // namespace fm
