#pragma once
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/data_folder.h"
#include "support/program_run.h"
#include "support/test_world.h"

namespace fm::testing {

// One line of the `--events` log: "[   14.08 s] player bit a piece off: Apple".
struct PlayedEvent {
  double time = 0.0;
  std::string kind;
  std::string detail;
};

// A play of one of the shipped input scripts in the shipped game scene, as
// a player gets it: the program run headless with the player's inputs and
// nothing else, its event log read back.
class ScriptedPlay {
 public:
  ScriptedPlay(const std::string& script, double seconds, const std::string& more_options = "") {
    const std::string file = (std::filesystem::path(FM_SOURCE_DIR) / "tools/scripts" / script).string();
    std::ostringstream arguments;
    arguments << "--headless --seconds " << seconds << " --seed 1 --events --script '" << file << "' --data-dir '"
              << data_.path().string() << "' " << more_options;
    run_ = run_program(arguments.str());
    std::istringstream lines(run_.output);
    for (std::string line; std::getline(lines, line);) {
      PlayedEvent e;
      char close = 0;
      int used = 0;
      if (std::sscanf(line.c_str(), "[%lf s%c %n", &e.time, &close, &used) < 2 || close != ']') continue;
      const std::string rest = line.substr(static_cast<size_t>(used));
      const size_t colon = rest.find(": ");
      e.kind = rest.substr(0, colon);
      if (colon != std::string::npos) e.detail = rest.substr(colon + 2);
      events_.push_back(e);
    }
  }

  int exit_code() const { return run_.exit_code; }
  const std::string& output() const { return run_.output; }
  const std::vector<PlayedEvent>& events() const { return events_; }

  // The first event of `kind` (with `detail`, if given) at or after `from`.
  std::optional<PlayedEvent> first(const std::string& kind, double from = 0.0, const std::string& detail = "") const {
    for (const PlayedEvent& e : events_) {
      if (e.time >= from && e.kind == kind && (detail.empty() || e.detail == detail)) return e;
    }
    return std::nullopt;
  }
  // The events of `kind`, in order.
  std::vector<PlayedEvent> all(const std::string& kind) const {
    std::vector<PlayedEvent> found;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(found),
                 [&](const PlayedEvent& e) { return e.kind == kind; });
    return found;
  }

  // The lines of a save written by `--save-as name`, split at ";".
  std::vector<std::vector<std::string>> saved(const std::string& name) const {
    std::vector<std::vector<std::string>> rows;
    const auto lines = DataFolder(data_.path()).read_lines(name + "_savegame.dat");
    if (!lines) return rows;
    for (const std::string& line : *lines) {
      std::vector<std::string> fields;
      std::istringstream split(line);
      for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
      rows.push_back(fields);
    }
    return rows;
  }

 private:
  TempFolder data_;
  ProgramRun run_;
  std::vector<PlayedEvent> events_;
};

}  // namespace fm::testing
