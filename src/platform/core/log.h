#pragma once
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace fm {

enum class LogLevel { debug, info, warning, error };

// The diagnostic log: standard error and, once a data folder is known, a
// file in it. It also keeps the latest lines so that tests can read what
// was reported.
class Log {
 public:
  static Log& instance();

  void write(LogLevel level, std::string_view message);
  // Starts a new log file at `path`. The previous run's file is kept as
  // "<path>.1"; a link at `path` is moved aside, never followed.
  void set_file(const std::filesystem::path& path);
  void close_file();
  void set_min_level(LogLevel level) { min_level_ = level; }
  void set_echo_to_stderr(bool echo) { echo_ = echo; }

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::deque<Line>& recent() const { return recent_; }
  void clear_recent() { recent_.clear(); }
  // Whether a recent line of at least `level` contains `fragment`.
  bool saw(LogLevel level, std::string_view fragment) const;

 private:
  void write_to_file(std::string_view line);

  LogLevel min_level_ = LogLevel::info;
  bool echo_ = true;
  int file_ = -1;  // descriptor of the log file, -1 when there is none
  std::filesystem::path file_path_;
  bool file_failed_ = false;  // said once on standard error
  std::deque<Line> recent_;
};

// Text as it may go to a terminal or into the log: control characters,
// bytes that are not UTF-8 and characters that hide or reorder text come
// out as escapes ("\x1b", "\n", "\u{202E}"), so that a name typed or read
// from a file cannot move the cursor, colour the terminal, forge a log
// line or disguise itself.
std::string terminal_text(std::string_view text);
// "formicarium: " and the message, as terminal text, on standard error.
void say_problem(std::string_view message);

template <class... Args>
std::string concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

template <class... Args>
void log_debug(const Args&... args) {
  Log::instance().write(LogLevel::debug, concat(args...));
}
template <class... Args>
void log_info(const Args&... args) {
  Log::instance().write(LogLevel::info, concat(args...));
}
template <class... Args>
void log_warning(const Args&... args) {
  Log::instance().write(LogLevel::warning, concat(args...));
}
template <class... Args>
void log_error(const Args&... args) {
  Log::instance().write(LogLevel::error, concat(args...));
}

}  // namespace fm
