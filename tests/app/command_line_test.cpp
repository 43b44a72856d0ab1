#include "app/command_line.h"

#include <gtest/gtest.h>

#include "platform/storage/data_folder.h"
#include "support/program_run.h"
#include "support/test_world.h"

namespace fm {
namespace {

struct LineCase {
  std::vector<std::string> arguments;
  bool accepted;
  // A part of the message is enough, and it is looked at only for rejected lines.
  std::string error_fragment;
};

// GoogleTest finds this by its name and uses it to show a failing case as the line that was typed,
// not as raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
  for (const std::string& argument : c.arguments) *out << argument << ' ';
}

class CommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCases, AcceptsWhatItShouldAndNamesWhatIsWrong) {
  const LineCase& c = GetParam();
  const CommandLineResult result = parse_command_line(c.arguments);
  EXPECT_EQ(result.command.has_value(), c.accepted) << result.error;
  // An accepted line has no error to compare.
  if (!c.accepted) {
    EXPECT_NE(result.error.find(c.error_fragment), std::string::npos) << result.error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCases,
    ::testing::Values(
        LineCase{{}, true, ""}, LineCase{{"--headless", "--seconds", "5", "--seed", "9"}, true, ""},
        LineCase{{"--headless", "--world-size", "3", "--events"}, true, ""},
        LineCase{{"--screenshot", "shot.png", "--frames", "3"}, true, ""},
        LineCase{{"--bogus"}, false, "unknown option '--bogus'"},
        LineCase{{"--headless", "--seconds"}, false, "--seconds needs a value"},
        LineCase{{"--headless", "--seconds", "ten"}, false, "--seconds needs a finite number, not 'ten'"},
        LineCase{{"--world-size", "4"}, false, "--world-size must be from 0 to 3, not 4"},
        LineCase{{"--headless", "--help"}, false, "exclude each other"}, LineCase{{"--load", "我的蚁巢"}, true, ""},
        LineCase{{"--headless", "--load", "../x"}, false, "cannot name a save"},
        LineCase{{"--headless", "--save-as", "CON"}, false, "cannot name a save"},
        LineCase{{"--save-as", "x"}, false, "only with --headless"},
        // Values that would never end a run, or are no number at all.
        LineCase{{"--headless", "--seconds", "inf"}, false, "--seconds needs a finite number, not 'inf'"},
        LineCase{{"--headless", "--seconds", "nan"}, false, "--seconds needs a finite number, not 'nan'"},
        LineCase{{"--headless", "--seconds", "1e300"}, false, "--seconds must be from 0 to 1e+06"},
        LineCase{{"--headless", "--seconds", "-1"}, false, "--seconds must be from 0 to 1e+06, not -1"},
        LineCase{{"--headless", "--seconds", "1e6"}, true, ""},
        LineCase{{"--screenshot", "s.png", "--frames", "0"}, false, "--frames must be from 1 to"},
        LineCase{{"--screenshot", "s.png", "--frames", "2147483648"}, false, "--frames needs a whole number"},
        LineCase{{"--screenshot", "--frames", "3"}, false, "--screenshot needs a value before the option '--frames'"},
        LineCase{{"--headless", "--seed", "-1"}, false, "--seed needs a whole number, not '-1'"},
        LineCase{{"--touch", "--safe-area", "90,0,60,40"}, true, ""},
        LineCase{{"--safe-area", "90,0,60"}, false, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM in pixels"},
        LineCase{{"--safe-area", "90,0,-60,40"}, false, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM in pixels"},
        LineCase{{"--safe-area", "1,2,3,4,5"}, false, "--safe-area needs four numbers"},
        // The joined form and the end of the options.
        LineCase{{"--headless", "--seconds=5", "--world-size=3", "--"}, true, ""},
        LineCase{{"--screenshot=--odd.png"}, true, ""},
        LineCase{{"--headless", "--seconds="}, false, "--seconds needs a value"},
        LineCase{{"--headless", "--seconds=ten"}, false, "--seconds needs a finite number, not 'ten'"},
        LineCase{{"--events=yes"}, false, "--events takes no value"},
        LineCase{{"--bogus=3"}, false, "unknown option '--bogus'"},
        LineCase{{"--", "--headless"}, false, "unexpected argument '--headless' after '--'"},
        LineCase{{"save.dat"}, false, "unexpected argument 'save.dat'"}));

TEST(CommandLine, ValuesArriveInTheCommandInEitherForm) {
  for (const std::vector<std::string>& line :
       {std::vector<std::string>{"--headless", "--seconds", "2.5", "--seed", "77", "--data-dir", "/tmp/x=y"},
        std::vector<std::string>{"--headless", "--seconds=2.5", "--seed=77", "--data-dir=/tmp/x=y", "--"}}) {
    const auto result = parse_command_line(line);
    ASSERT_TRUE(result.command) << result.error;
    EXPECT_EQ(result.command->mode, CommandLine::Mode::headless);
    EXPECT_EQ(result.command->seconds, 2.5);
    EXPECT_EQ(result.command->seed, 77u);
    EXPECT_EQ(result.command->data_dir, "/tmp/x=y");
  }
}

using testing::ProgramRun;
using testing::run_program;

TEST(Program, AnswersHelpVersionAndBadOptions) {
  const ProgramRun help = run_program("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("--headless --seconds S"), std::string::npos);

  const ProgramRun version = run_program("--version");
  EXPECT_EQ(version.exit_code, 0);
  // The compiler joins the two literals, so the expected text follows the version being built.
  EXPECT_NE(version.output.find("formicarium " FM_VERSION), std::string::npos);

  const ProgramRun bad = run_program("--frobnicate");
  // The exact code is left open; the message and the usage text are what matter here.
  EXPECT_NE(bad.exit_code, 0);
  EXPECT_NE(bad.output.find("unknown option '--frobnicate'"), std::string::npos);
  EXPECT_NE(bad.output.find("Usage:"), std::string::npos);
}

TEST(Program, HeadlessRunPrintsItsSummary) {
  testing::TempFolder data;
  const ProgramRun run = run_program("--headless --seconds 2 --seed 3 --data-dir " + data.path().string());
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // Two seconds at 0.02 s a frame make 100 frames.
  EXPECT_NE(run.output.find("headless: 100 frames, 2.0 game s"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "formicarium.log"));
}

TEST(Program, SavesAsASlotAndGoesOnFromIt) {
  testing::TempFolder data;
  const std::string folder = " --data-dir '" + data.path().string() + "'";
  const ProgramRun first = run_program("--headless --seconds 1.5 --world-size 0 --save-as first" + folder);
  ASSERT_EQ(first.exit_code, 0) << first.output;
  const DataFolder saves(data.path());
  const auto lines = saves.read_lines("first_savegame.dat");
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->front().starts_with("2;0;False;")) << lines->front();
  EXPECT_EQ(lines->size(), 21u) << "header, player, queen, 4 nest workers, 8 foragers, 5 scene caves, check line";
  const ProgramRun next = run_program("--headless --seconds 1.5 --load first --save-as second" + folder);
  ASSERT_EQ(next.exit_code, 0) << next.output;
  EXPECT_NE(next.output.find("8 foragers, 4 nest workers"), std::string::npos) << next.output;
  EXPECT_EQ(saves.read_lines("second_savegame.dat")->size(), 21u);
  const ProgramRun missing = run_program("--headless --seconds 1 --load nothing" + folder);
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.output.find("cannot load the save 'nothing'"), std::string::npos) << missing.output;
  const ProgramRun early = run_program("--headless --seconds 0.5 --save-as early" + folder);
  EXPECT_EQ(early.exit_code, 1) << "a world not yet built is not saved over a slot";
  EXPECT_FALSE(saves.exists("early_savegame.dat"));
}

}  // namespace
}  // namespace fm
