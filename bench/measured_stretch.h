#pragma once
// A measured stretch of a bench: wall time always, and instructions when the
// bench runs under callgrind. Wall time on a shared machine moves by tens of
// percent between runs; instruction counts do not. Under
//   valgrind --tool=callgrind --instr-atstart=no
// (tools/profile.sh does this) only the stretches are counted, each ending
// in a dump named "<name> per=<units>" so that the script can print the
// instructions per unit (ant-tick, agent-tick, frame) beside the goal.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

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

class MeasuredStretch {
 public:
  // `units` is what the instructions are divided by (ant-ticks, frames).
  MeasuredStretch(std::string name, double units) : name_(std::move(name)), units_(units) {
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
    const std::string label = name_ + " per=" + std::to_string(units_);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
#endif
    return seconds_;
  }

 private:
  std::string name_;
  double units_;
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
