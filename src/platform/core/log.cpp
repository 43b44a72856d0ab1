#include "platform/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <system_error>

#include "platform/text/unicode_text.h"

namespace fm {

namespace {
constexpr size_t kRecentLines = 256;

const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::debug:
      return "debug";
    case LogLevel::info:
      return "info";
    case LogLevel::warning:
      return "warning";
    case LogLevel::error:
      return "error";
  }
  return "?";
}
}  // namespace

std::string terminal_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char escape[16];
  for (size_t at = 0; at < text.size();) {
    const Utf8Character c = utf8_character_at(text, at);
    if (c.length == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[at]));
      out += escape;
      ++at;
      continue;
    }
    if (c.code >= 0x20 && c.code < 0x7f) {
      out += static_cast<char>(c.code);
    } else if (c.code == '\n' || c.code == '\r' || c.code == '\t') {
      out += c.code == '\n' ? "\\n" : c.code == '\r' ? "\\r" : "\\t";
    } else if (c.code < 0x20 || c.code == 0x7f) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c.code));
      out += escape;
    } else if ((c.code >= 0x80 && c.code <= 0x9f) || is_hidden_character(c.code)) {
      std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(c.code));
      out += escape;
    } else {
      out.append(text.substr(at, c.length));
    }
    at += c.length;
  }
  return out;
}

void say_problem(std::string_view message) {
  std::fprintf(stderr, "formicarium: %s\n", terminal_text(message).c_str());
}

Log& Log::instance() {
  static Log log;
  return log;
}

void Log::write(LogLevel level, std::string_view message) {
  recent_.push_back({level, std::string(message)});
  if (recent_.size() > kRecentLines) recent_.pop_front();
  if (level < min_level_) return;
  const std::string line = "[" + std::string(level_name(level)) + "] " + terminal_text(message) + "\n";
  if (echo_) std::cerr << line;
  if (file_ >= 0) write_to_file(line);
}

// One write per line, so a killed run leaves whole lines. A failure (a
// full disk) is said once; the lines still reach standard error.
void Log::write_to_file(std::string_view line) {
  while (!line.empty()) {
    const ssize_t written = ::write(file_, line.data(), line.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (!file_failed_) {
        std::cerr << "[warning] cannot write the log file " << file_path_.string() << ": " << std::strerror(errno)
                  << "; further lines go to standard error only\n";
      }
      file_failed_ = true;
      ::close(file_);
      file_ = -1;
      return;
    }
    line.remove_prefix(static_cast<size_t>(written));
  }
}

void Log::set_file(const std::filesystem::path& path) {
  close_file();
  // The last run's log is what tells why it crashed or was killed: keep it.
  // Renaming moves a link itself, not what it points at.
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (!ec && (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) {
    std::filesystem::rename(path, std::filesystem::path(path.string() + ".1"), ec);
  }
  file_path_ = path;
  file_failed_ = false;
  // Appending: should the old log not move aside, it is not lost either.
  file_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file_ < 0) write(LogLevel::warning, "cannot open the log file " + path.string() + ": " + std::strerror(errno));
}

void Log::close_file() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
}

bool Log::saw(LogLevel level, std::string_view fragment) const {
  for (const Line& line : recent_) {
    if (line.level >= level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace fm
