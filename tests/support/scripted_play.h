#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/data_folder.h"
#include "support/program_run.h"
#include "support/test_world.h"

namespace fm::testing {

// One line of `--events`, "[    14.08 s] player bit a piece off: Apple".
struct PlayEvent {
  double time = 0.0;   // game seconds
  std::string kind;    // "player bit a piece off"
  std::string detail;  // "Apple"; empty when the line has none
};

// What a scripted play of the real program left behind.
struct ScriptedPlay {
  int exit_code = -1;
  std::string output;                // everything it printed, standard error too
  std::vector<PlayEvent> events;     // the event lines, in order
  nlohmann::json report;             // the --report file; null in a window run or when none was written
  std::shared_ptr<TempFolder> data;  // the run's data folder, kept for the saves it wrote

  // The first event of `kind` (with `detail`, if given) at or after `from`
  // game seconds, or null.
  const PlayEvent* first(std::string_view kind, double from = 0.0, std::string_view detail = {}) const {
    for (const PlayEvent& e : events)
      if (e.kind == kind && e.time >= from && (detail.empty() || e.detail == detail)) return &e;
    return nullptr;
  }
  // The events of `kind`, in order.
  std::vector<PlayEvent> all(std::string_view kind) const {
    std::vector<PlayEvent> found;
    for (const PlayEvent& e : events)
      if (e.kind == kind) found.push_back(e);
    return found;
  }
  // The lines of a save written by `--save-as name`, split at ";".
  std::vector<std::vector<std::string>> saved(const std::string& name) const {
    std::vector<std::vector<std::string>> rows;
    const auto lines = DataFolder(data->path()).read_lines(name + "_savegame.dat");
    if (!lines) return rows;
    for (const std::string& line : *lines) {
      std::vector<std::string> fields;
      std::istringstream split(line);
      for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
      rows.push_back(fields);
    }
    return rows;
  }
  size_t count(std::string_view kind) const {
    size_t n = 0;
    for (const PlayEvent& e : events) n += e.kind == kind ? 1 : 0;
    return n;
  }
  // The first of `kinds` that does not come after the ones before it, or
  // empty when each does.
  std::string missing_in_order(std::initializer_list<std::string_view> kinds) const {
    auto at = events.begin();
    for (std::string_view kind : kinds) {
      while (at != events.end() && at->kind != kind) ++at;
      if (at == events.end()) return std::string(kind);
      ++at;
    }
    return {};
  }
};

struct PlayOptions {
  double seconds = 60.0;  // of the script's time (a paused game's seconds count too)
  uint64_t seed = 1;
  std::string arguments;  // more options as the shell reads them, such as "--world-size 0"
  bool window = false;    // in a window on the tests' display instead of --headless
  // A --screenshot run instead, its picture saved here once the seconds
  // have been played undrawn.
  std::filesystem::path screenshot;
  // The data folder to play in, such as one holding a save; a fresh one when null.
  std::shared_ptr<TempFolder> data;
  // The player's preferences.json before the run; none when null.
  nlohmann::json preferences;
};

inline std::vector<PlayEvent> read_event_lines(const std::string& output) {
  std::vector<PlayEvent> events;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    double time = 0.0;
    int used = 0;
    if (std::sscanf(line.c_str(), "[ %lf s] %n", &time, &used) != 1 || used == 0) continue;
    const std::string rest = line.substr(static_cast<size_t>(used));
    const size_t colon = rest.find(": ");
    events.push_back({time, rest.substr(0, colon), colon == std::string::npos ? "" : rest.substr(colon + 2)});
  }
  return events;
}

// Plays an input script with the game's own program in the shipped game
// scene and a fresh data folder: `script` is a file under tools/scripts/
// or a path. Headless runs also write --report.
inline ScriptedPlay play_script(const std::string& script, const PlayOptions& options = {}) {
  const std::filesystem::path file = std::filesystem::path(script).has_parent_path()
                                         ? std::filesystem::path(script)
                                         : std::filesystem::path(FM_SOURCE_DIR) / "tools/scripts" / script;
  auto data = options.data ? options.data : std::make_shared<TempFolder>();
  if (!options.preferences.is_null()) std::ofstream(data->path() / "preferences.json") << options.preferences.dump();
  const std::filesystem::path report = data->path() / "report.json";
  std::string arguments = "--script '" + file.string() + "' --events --seconds " + std::to_string(options.seconds) +
                          " --seed " + std::to_string(options.seed) + " --data-dir '" + data->path().string() + "' ";
  if (!options.screenshot.empty())
    arguments += "--screenshot '" + options.screenshot.string() + "' --at " + std::to_string(options.seconds) +
                 " --frames 1 --size 480x270 ";
  else if (options.window)
    arguments += "--size 480x270 --quality 0 ";
  else
    arguments += "--headless --report '" + report.string() + "' ";
  arguments += options.arguments;

  // A drawn run unloads the system's graphics driver as it closes its
  // window, and the sanitizers' leak check then finds the driver's memory
  // under no library it could be told to pass over; the game's own code is
  // checked by the headless runs.
  const bool drawn = options.window || !options.screenshot.empty();
  ScriptedPlay play;
  const ProgramRun run = run_program(arguments, FM_BINARY_PATH, drawn ? "ASAN_OPTIONS=detect_leaks=0 " : "");
  play.exit_code = run.exit_code;
  play.output = run.output;
  play.events = read_event_lines(run.output);
  play.data = data;
  if (std::ifstream in(report); in) play.report = nlohmann::json::parse(in, nullptr, false);
  return play;
}

}  // namespace fm::testing
