#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fm::testing {

// What a run of the game's program printed (standard error joined to
// standard output) and how it ended.
struct ProgramRun {
  int exit_code;  // -1 when it could not be started or did not exit
  std::string output;
};

// `arguments` go to the shell as they stand, after the quoted program.
inline ProgramRun run_program(const std::string& arguments, const std::filesystem::path& program = FM_BINARY_PATH,
                              const std::string& environment = "") {
  const std::string command = environment + "'" + program.string() + "' " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string output;
  std::array<char, 512> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace fm::testing
