#pragma once
// A measured stretch of a bench: wall time always, and instructions when the
// bench runs under callgrind. Wall time on a shared machine moves by tens of
// percent between runs; instruction counts do not. Under
//   valgrind --tool=callgrind --instr-atstart=no
// (tools/profile.sh does this) only the stretches are counted, each ending
// in a dump named "<name>|goal=...|vs=...|per=<units>" so that the script
// can print the instructions per unit (ant-tick, agent-tick, frame) beside
// the goal, and the ratio to another stretch beside the goal for that.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define FM_HAVE_CALLGRIND 1
#endif

namespace fm::bench {

inline bool under_valgrind() {
#ifdef FM_HAVE_CALLGRIND
  return RUNNING_ON_VALGRIND != 0;
#else
  return false;
#endif
}

// What a stretch's instructions are held against: a goal for the figure
// per unit, and goals for its ratio to other stretches of the same run.
struct StretchGoals {
  std::string per_unit;  // "(a) <= 1,000"
  struct Ratio {
    std::string to;    // the other stretch's name
    std::string goal;  // "(d) <= 1.2"
  };
  std::vector<Ratio> ratios;
};

class MeasuredStretch {
 public:
  // `units` is what the instructions are divided by (ant-ticks, frames).
  MeasuredStretch(std::string name, double units, StretchGoals goals = {})
      : name_(std::move(name)), units_(units), goals_(std::move(goals)) {
#ifdef FM_HAVE_CALLGRIND
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
#endif
    start_ = std::chrono::steady_clock::now();
  }
  MeasuredStretch(const MeasuredStretch&) = delete;
  MeasuredStretch& operator=(const MeasuredStretch&) = delete;
  ~MeasuredStretch() { stop(); }

  // Seconds of wall time; the first call ends the stretch.
  double stop() {
    if (stopped_) return seconds_;
    stopped_ = true;
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
#ifdef FM_HAVE_CALLGRIND
    CALLGRIND_STOP_INSTRUMENTATION;
    std::string label = name_;
    if (!goals_.per_unit.empty()) label += "|goal=" + goals_.per_unit;
    for (const StretchGoals::Ratio& r : goals_.ratios) label += "|vs=" + r.to + ":" + r.goal;
    label += "|per=" + std::to_string(units_);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
#endif
    return seconds_;
  }

 private:
  std::string name_;
  double units_;
  StretchGoals goals_;
  std::chrono::steady_clock::time_point start_;
  double seconds_ = 0.0;
  bool stopped_ = false;
};

// Said once at the end of a bench: how to get its instruction counts.
inline void print_instruction_hint(const char* bench_and_args) {
  if (under_valgrind()) {
    std::printf("\n(instructions per unit: see the callgrind dumps, or run tools/profile.sh)\n");
    return;
  }
  if (std::system("command -v valgrind > /dev/null 2>&1") == 0) {
    std::printf("\ninstructions per unit (deterministic): tools/profile.sh %s\n", bench_and_args);
  }
}

}  // namespace fm::bench
