#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fm {

// What the player or a script asked for on the command line.
struct CommandLine {
  enum class Mode { window, headless, screenshot, help, version };
  Mode mode = Mode::window;
  std::string data_dir;
  double seconds = 60.0;  // --headless: game seconds to run
  uint64_t seed = 1;
  bool seed_given = false;
  int world_size = -1;    // --world-size 0..3; -1 when not given
  bool events = false;    // --events: one line per colony event
  std::string report_file;  // --report: the colony's health figures as JSON at the end
  bool queen_fed = false;   // --queen-fed: nest workers feed the queen
  bool stats = false;     // --stats: the statistics overlay
  std::string screenshot_file;
  int frames = 60;        // --screenshot: frames to render first
  std::string view;       // --view: "nest", "mouth" or "chamber"; empty for the start view
  double screenshot_at = 0.0;  // --at S: game seconds run undrawn before those frames
  std::vector<std::string> spawn;  // --spawn NAME: spawners fired as the world starts
};

struct CommandLineResult {
  std::optional<CommandLine> command;  // empty when the line is wrong
  std::string error;                   // what was wrong, for the usage message
};

CommandLineResult parse_command_line(const std::vector<std::string>& arguments);
std::string usage_text();

}  // namespace fm
