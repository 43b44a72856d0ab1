#include "platform/log.h"

#include <iostream>

namespace fm {

namespace {
constexpr size_t kRecentLines = 256;

const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "?";
}
}  // namespace

Log& Log::instance() {
  static Log log;
  return log;
}

void Log::write(LogLevel level, std::string_view message) {
  recent_.push_back({level, std::string(message)});
  if (recent_.size() > kRecentLines) recent_.pop_front();
  if (level < min_level_) return;
  if (echo_) std::cerr << "[" << level_name(level) << "] " << message << '\n';
  if (file_.is_open()) file_ << "[" << level_name(level) << "] " << message << '\n' << std::flush;
}

void Log::set_file(const std::filesystem::path& path) {
  close_file();
  file_.open(path, std::ios::out | std::ios::trunc);
  if (!file_) write(LogLevel::warning, "cannot open the log file " + path.string());
}

void Log::close_file() {
  if (file_.is_open()) file_.close();
}

bool Log::saw(LogLevel level, std::string_view fragment) const {
  for (const Line& line : recent_) {
    if (line.level >= level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace fm
