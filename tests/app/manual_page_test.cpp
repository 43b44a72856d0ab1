#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/command_line.h"

namespace fm {
namespace {

std::string read_text(const std::string& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every "--option" the command-line parser spells out.
std::set<std::string> parser_options() {
  const std::string source = read_text(FM_COMMAND_LINE_SOURCE);
  const std::regex literal("\"(--[a-z][a-z0-9-]*)\"");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator(); ++it) {
    found.insert((*it)[1].str());
  }
  return found;
}

// An entry of the OPTIONS list: ".B", ".BI" or ".BR" and the option, its
// dashes written "\-".
bool has_entry(const std::string& manual, const std::string& option) {
  const std::string roff = std::regex_replace(option, std::regex("-"), "\\\\-");
  return std::regex_search(manual, std::regex("\n\\.B[IR]? " + roff + "([ \"\n]|$)"));
}

TEST(ManualPage, ListsEveryOptionTheProgramTakes) {
  const std::string manual = read_text(FM_MANUAL_PAGE);
  const std::set<std::string> options = parser_options();
  ASSERT_GT(options.size(), 5u) << "the option names were not found in " FM_COMMAND_LINE_SOURCE;
  for (const std::string& option : options) {
    EXPECT_TRUE(has_entry(manual, option)) << option << " has no entry in " FM_MANUAL_PAGE;
  }
}

TEST(ManualPage, NamesNoOptionTheProgramRefuses) {
  const std::string manual = read_text(FM_MANUAL_PAGE);
  const std::regex entry("\\n\\.BI? (\\\\-\\\\-[a-z0-9\\\\-]+)");
  for (auto it = std::sregex_iterator(manual.begin(), manual.end(), entry); it != std::sregex_iterator(); ++it) {
    const std::string option = std::regex_replace((*it)[1].str(), std::regex("\\\\-"), "-");
    const CommandLineResult result = parse_command_line({option});
    EXPECT_EQ(result.error.find("unknown option"), std::string::npos) << option << ": " << result.error;
  }
}

}  // namespace
}  // namespace fm
