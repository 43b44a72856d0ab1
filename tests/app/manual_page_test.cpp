/*
 * Compares the options in the parser's source text with those in the manual page, in both
 * directions. One test collects the quoted options from the source and looks for a manual entry
 * for each; the other collects the manual's entries and hands each to parse_command_line. Both
 * work on the raw text of files whose paths come from build macros.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/command_line.h"

namespace fm {
namespace {

// A file that cannot be opened gives an empty string, not an error, which is why both tests first
// demand more than five options.
std::string read_text(const std::string& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool is_option_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// Every "--option" the command-line parser spells out as a string literal.
std::set<std::string> parser_options() {
  const std::string source = read_text(FM_COMMAND_LINE_SOURCE);
  std::set<std::string> found;
  for (size_t at = source.find("\"--"); at != std::string::npos; at = source.find("\"--", at + 1)) {
    size_t end = at + 3;
    while (end < source.size() && is_option_char(source[end])) ++end;
    // The closing quote must follow the option's characters directly, and at least one must come
    // after the dashes: a literal "--seconds" is kept, while a bare "--" or one with a space
    // inside is passed over.
    if (end < source.size() && source[end] == '"' && end > at + 3) found.insert(source.substr(at + 1, end - at - 1));
  }
  return found;
}

// The manual writes a dash as "\-".
std::string as_roff(const std::string& option) {
  std::string out;
  for (char c : option) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// An entry of the OPTIONS list: a line ".B", ".BI" or ".BR" and the option.
bool has_entry(const std::string& manual, const std::string& option) {
  for (const char* macro : {"\n.B ", "\n.BI ", "\n.BR "}) {
    const std::string start = macro + as_roff(option);
    for (size_t at = manual.find(start); at != std::string::npos; at = manual.find(start, at + 1)) {
      const size_t next = at + start.size();
      // The option has to end here, or an entry for --data-dir would satisfy a search for --data.
      if (next == manual.size() || manual[next] == ' ' || manual[next] == '"' || manual[next] == '\n') return true;
    }
  }
  return false;
}

// The options the manual's entry lines name.
std::set<std::string> manual_options(const std::string& manual) {
  std::set<std::string> found;
  std::istringstream lines(manual);
  for (std::string line; std::getline(lines, line);) {
    const size_t space = line.find(' ');
    // A space at index 2 or 3 lets .B, .BI and .BR through and turns longer macros away.
    if (!line.starts_with(".B") || space == std::string::npos || space > 3) continue;
    std::string option;
    for (size_t i = space + 1; i + 1 < line.size() && line.compare(i, 2, "\\-") == 0; i += 2) option += '-';
    // Each dash takes two characters in the page: in ".B \-\-seconds" the space is at 2, so
    // reading goes on at 3 + 4 = 7, the first s.
    size_t i = space + 1 + option.size() * 2;
    if (option != "--") continue;
    while (i < line.size() && (is_option_char(line[i]) || line.compare(i, 2, "\\-") == 0)) {
      if (line[i] == '\\') {
        option += '-';
        i += 2;
      } else {
        option += line[i++];
      }
    }
    found.insert(option);
  }
  return found;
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
  const std::set<std::string> options = manual_options(read_text(FM_MANUAL_PAGE));
  ASSERT_GT(options.size(), 5u);
  for (const std::string& option : options) {
    // The option is passed without a value, so other errors are tolerated and just the unknown
    // option message fails the test.
    const CommandLineResult result = parse_command_line({option});
    EXPECT_EQ(result.error.find("unknown option"), std::string::npos) << option << ": " << result.error;
  }
}

}  // namespace
}  // namespace fm
