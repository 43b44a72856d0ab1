#pragma once
#include <deque>
#include <filesystem>
#include <fstream>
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
  LogLevel min_level_ = LogLevel::info;
  bool echo_ = true;
  std::ofstream file_;
  std::deque<Line> recent_;
};

template <class... Args>
std::string concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

template <class... Args>
void log_debug(const Args&... args) { Log::instance().write(LogLevel::debug, concat(args...)); }
template <class... Args>
void log_info(const Args&... args) { Log::instance().write(LogLevel::info, concat(args...)); }
template <class... Args>
void log_warning(const Args&... args) { Log::instance().write(LogLevel::warning, concat(args...)); }
template <class... Args>
void log_error(const Args&... args) { Log::instance().write(LogLevel::error, concat(args...)); }

}  // namespace fm
