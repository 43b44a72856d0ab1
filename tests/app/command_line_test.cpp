#include <sys/wait.h>

#include <array>
#include <cstdio>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct LineCase {
  std::vector<std::string> arguments;
  bool accepted;
  std::string error_fragment;
};

void PrintTo(const LineCase& c, std::ostream* out) {
  for (const std::string& argument : c.arguments) *out << argument << ' ';
}

class CommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCases, AcceptsWhatItShouldAndNamesWhatIsWrong) {
  const LineCase& c = GetParam();
  const CommandLineResult result = parse_command_line(c.arguments);
  EXPECT_EQ(result.command.has_value(), c.accepted) << result.error;
  if (!c.accepted) {
    EXPECT_NE(result.error.find(c.error_fragment), std::string::npos) << result.error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCases,
    ::testing::Values(LineCase{{}, true, ""}, LineCase{{"--headless", "--seconds", "5", "--seed", "9"}, true, ""},
                      LineCase{{"--headless", "--world-size", "3", "--events"}, true, ""},
                      LineCase{{"--screenshot", "shot.png", "--frames", "3"}, true, ""},
                      LineCase{{"--bogus"}, false, "unknown option '--bogus'"},
                      LineCase{{"--headless", "--seconds"}, false, "--seconds needs a value"},
                      LineCase{{"--headless", "--seconds", "ten"}, false, "--seconds needs a finite number, not 'ten'"},
                      LineCase{{"--world-size", "4"}, false, "--world-size must be from 0 to 3, not 4"},
                      LineCase{{"--headless", "--help"}, false, "exclude each other"},
                      // Values that would never end a run, or are no number at all.
                      LineCase{{"--headless", "--seconds", "inf"}, false, "--seconds needs a finite number, not 'inf'"},
                      LineCase{{"--headless", "--seconds", "nan"}, false, "--seconds needs a finite number, not 'nan'"},
                      LineCase{{"--headless", "--seconds", "1e300"}, false, "--seconds must be from 0 to 1e+06"},
                      LineCase{{"--headless", "--seconds", "-1"}, false, "--seconds must be from 0 to 1e+06, not -1"},
                      LineCase{{"--headless", "--seconds", "1e6"}, true, ""},
                      LineCase{{"--screenshot", "s.png", "--frames", "0"}, false, "--frames must be from 1 to"},
                      LineCase{{"--screenshot", "s.png", "--frames", "2147483648"}, false, "--frames needs a whole number"},
                      LineCase{{"--screenshot", "--frames", "3"}, false,
                               "--screenshot needs a value before the option '--frames'"},
                      LineCase{{"--headless", "--seed", "-1"}, false, "--seed needs a whole number, not '-1'"}));

TEST(CommandLine, ValuesArriveInTheCommand) {
  const auto result = parse_command_line({"--headless", "--seconds", "2.5", "--seed", "77", "--data-dir", "/tmp/x"});
  ASSERT_TRUE(result.command);
  EXPECT_EQ(result.command->mode, CommandLine::Mode::headless);
  EXPECT_EQ(result.command->seconds, 2.5);
  EXPECT_EQ(result.command->seed, 77u);
  EXPECT_EQ(result.command->data_dir, "/tmp/x");
}

struct ProgramRun {
  int exit_code;
  std::string output;
};

ProgramRun run_program(const std::string& arguments) {
  const std::string command = std::string(FM_BINARY_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string output;
  std::array<char, 512> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Program, AnswersHelpVersionAndBadOptions) {
  const ProgramRun help = run_program("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("--headless --seconds S"), std::string::npos);

  const ProgramRun version = run_program("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.output.find("formicarium " FM_VERSION), std::string::npos);

  const ProgramRun bad = run_program("--frobnicate");
  EXPECT_NE(bad.exit_code, 0);
  EXPECT_NE(bad.output.find("unknown option '--frobnicate'"), std::string::npos);
  EXPECT_NE(bad.output.find("Usage:"), std::string::npos);
}

TEST(Program, HeadlessRunPrintsItsSummary) {
  testing::TempFolder data;
  const ProgramRun run = run_program("--headless --seconds 2 --seed 3 --data-dir " + data.path().string());
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("headless: 100 frames, 2.0 game s"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "formicarium.log"));
}

}  // namespace
}  // namespace fm
