#include "app/command_line.h"

#include <charconv>

#include "app/view_pose.h"

namespace fm {

namespace {

template <class T>
bool parse_number(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && rest == end;
}

// Walks the arguments; each option takes its value from the next one.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  CommandLineResult run() {
    CommandLine command;
    bool mode_given = false;
    const auto set_mode = [&](CommandLine::Mode mode) {
      if (mode_given && command.mode != mode) return fail("--headless, --screenshot, --help and --version exclude each other");
      command.mode = mode;
      mode_given = true;
      return true;
    };
    while (next_ < arguments_.size()) {
      const std::string option = arguments_[next_++];
      bool ok = true;
      if (option == "--help" || option == "-h") {
        ok = set_mode(CommandLine::Mode::help);
      } else if (option == "--version") {
        ok = set_mode(CommandLine::Mode::version);
      } else if (option == "--headless") {
        ok = set_mode(CommandLine::Mode::headless);
      } else if (option == "--screenshot") {
        ok = set_mode(CommandLine::Mode::screenshot) && text(option, command.screenshot_file);
      } else if (option == "--frames") {
        ok = number(option, command.frames) && at_least(option, command.frames, 1);
      } else if (option == "--seconds") {
        ok = number(option, command.seconds) && at_least(option, command.seconds, 0.0);
      } else if (option == "--seed") {
        ok = number(option, command.seed);
        command.seed_given = true;
      } else if (option == "--world-size") {
        ok = number(option, command.world_size) && at_least(option, command.world_size, 0) &&
             at_most(option, command.world_size, 3);
      } else if (option == "--events") {
        command.events = true;
      } else if (option == "--report") {
        ok = text(option, command.report_file);
      } else if (option == "--queen-fed") {
        command.queen_fed = true;
      } else if (option == "--stats") {
        command.stats = true;
      } else if (option == "--view") {
        ok = text(option, command.view) &&
             (is_known_view(command.view) || fail("--view takes nest, mouth or chamber, not '" + command.view + "'"));
      } else if (option == "--at") {
        ok = number(option, command.screenshot_at) && at_least(option, command.screenshot_at, 0.0);
      } else if (option == "--spawn") {
        ok = text(option, command.spawn.emplace_back());
      } else if (option == "--data-dir") {
        ok = text(option, command.data_dir);
      } else {
        ok = fail("unknown option '" + option + "'");
      }
      if (!ok) return {std::nullopt, error_};
    }
    if (!command.report_file.empty() && command.mode != CommandLine::Mode::headless) {
      return {std::nullopt, "--report needs --headless"};
    }
    return {command, ""};
  }

 private:
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  bool text(const std::string& option, std::string& out) {
    if (next_ >= arguments_.size() || arguments_[next_].empty()) return fail(option + " needs a value");
    out = arguments_[next_++];
    return true;
  }
  template <class T>
  bool number(const std::string& option, T& out) {
    std::string value;
    if (!text(option, value)) return false;
    if (!parse_number(value, out)) return fail(option + " needs a number, not '" + value + "'");
    return true;
  }
  template <class T>
  bool at_least(const std::string& option, T value, T low) {
    return value >= low || fail(option + " must be at least " + std::to_string(low));
  }
  template <class T>
  bool at_most(const std::string& option, T value, T high) {
    return value <= high || fail(option + " must be at most " + std::to_string(high));
  }

  const std::vector<std::string>& arguments_;
  size_t next_ = 0;
  std::string error_;
};

}  // namespace

CommandLineResult parse_command_line(const std::vector<std::string>& arguments) { return Parser(arguments).run(); }

std::string usage_text() {
  return "Usage:\n"
         "  formicarium                         start the game in a window\n"
         "  formicarium --headless --seconds S  run the game scene without a window\n"
         "       [--seed N] [--world-size 0..3] [--events] [--queen-fed]\n"
         "       [--report FILE.json]   write the colony's health figures at the end\n"
         "  formicarium --screenshot F.png --frames N   render N frames, save the last, exit\n"
         "       [--at S]   after S game seconds run undrawn\n"
         "       [--view nest|mouth|chamber]   the nest view, the hill's mouth, inside the queen chamber\n"
         "  formicarium --data-dir DIR          keep saves, settings and the log in DIR\n"
         "  formicarium --spawn NAME            wake the spawner NAME (or all) as the world starts,\n"
         "                                      as the player's coming near would (repeatable)\n"
         "  formicarium --stats                 show frame statistics in the window\n"
         "  formicarium --help | --version\n";
}

}  // namespace fm
