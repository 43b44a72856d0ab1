#pragma once
// The data-oriented limit program, when the build found it beside the
// project: a minimal forager step laid out for the machine, run at the
// colony bench's densities so that the game's figures read as a ratio to
// it, from the same run on the same machine. A clean checkout has no such
// program, and then there is no ratio.
#include <cstdio>
#include <optional>
#include <string>

namespace fm::bench {

inline const char* limit_program() {
#ifdef FM_LIMIT_PROGRAM
  return FM_LIMIT_PROGRAM;
#else
  return nullptr;
#endif
}

// Nanoseconds per ant-tick of the limit with `ants` foragers, one marker
// every `drop_ticks` ticks each; nothing if there is no limit program or it
// did not run.
inline std::optional<double> limit_ns_per_ant_tick(int ants, int drop_ticks) {
  const char* program = limit_program();
  if (!program) return std::nullopt;
  const std::string command =
      std::string("'") + program + "' " + std::to_string(ants) + " --drop " + std::to_string(drop_ticks);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pclose(pipe) != 0) return std::nullopt;
  const size_t colon = output.find(": ");
  double ns = 0;
  if (colon == std::string::npos || std::sscanf(output.c_str() + colon + 2, "%lf ns/ant-tick", &ns) != 1)
    return std::nullopt;
  return ns;
}

// The limit's trail regimes: the colony bench's own (about 0.017 live
// markers an ant) and every ant laying one each 4 s (15 an ant).
constexpr int limit_sparse_drop = 180000;
constexpr int limit_dense_drop = 200;

}  // namespace fm::bench
