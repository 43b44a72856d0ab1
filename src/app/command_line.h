#pragma once
#include <array>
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
  std::string content_dir;         // --content-dir: the game's content instead of the installed one
  bool gles = false;               // --gles: an OpenGL ES 3.0 context, as phones have
  bool touch = false;              // --touch: only fingers drive the game, the mouse is ignored, as on a phone
  std::array<int, 4> safe_area{};  // --safe-area L,T,R,B: pixels of a phone's notch and bars the layout keeps clear
  std::string language;            // --lang zh|en: empty for the settings' or the system's
  double seconds = 60.0;           // --headless: game seconds to run; with --script, the script's seconds
  bool seconds_given = false;      // in the window: --seconds closes it after the script's seconds
  uint64_t seed = 1;
  bool seed_given = false;
  int world_size = -1;      // --world-size 0..3; -1 when not given
  bool events = false;      // --events: one line per colony event
  std::string report_file;  // --report: the colony's health figures as JSON at the end
  bool queen_fed = false;   // --queen-fed: nest workers feed the queen
  bool stats = false;       // --stats: the statistics overlay
  std::string screenshot_file;
  std::string script_file;         // --script: timed input replayed into the game
  bool from_start = false;         // --from-start: a window script begins at the start scene, not in the game
  int frames = 60;                 // --screenshot: frames to render first
  int quality = -1;                // --quality 0..5: the renderer's quality level at start; -1 when not given
  int width = 0, height = 0;       // --size WxH: the window's size; 0 when not given
  float speed = 1.0f;              // --speed 1|2|4: game time per wall (or headless frame) time
  std::string view;                // --view: "nest", "mouth" or "chamber"; empty for the start view
  std::string load_slot;           // --load NAME: the game scene restores that slot
  std::string save_slot;           // --save-as NAME (--headless): saved at the end
  double screenshot_at = 0.0;      // --at S: game seconds run undrawn before those frames
  std::vector<std::string> spawn;  // --spawn NAME: spawners fired as the world starts
  int threads = 0;                 // --threads 1..8: the colony's passes on this many cores; 0: the default
};

struct CommandLineResult {
  std::optional<CommandLine> command;  // empty when the line is wrong
  std::string error;                   // what was wrong, for the usage message
};

CommandLineResult parse_command_line(const std::vector<std::string>& arguments);
std::string usage_text();

}  // namespace fm
