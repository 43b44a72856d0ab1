#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "app/view_pose.h"
#include "gameflow/slot_name.h"
#include "platform/locale/language.h"

namespace fm {

namespace {

// How long a headless run may be asked to last: over eleven days of game
// time, far beyond any real run, and small enough that it ends.
constexpr double max_seconds = 1.0e6;
constexpr int max_frames = 1000000;

// A number, all of the text; floating-point ones also finite (from_chars
// takes "inf" and "nan").
template <class T>
bool parse_number(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it cannot use, so success alone is not enough: "12x"
  // yields 12 with `rest` on the x. Only when `rest` reaches the end was the whole text a number.
  // Empty text comes back as an error.
  auto [rest, error] = std::from_chars(text.data(), end, out);
  if constexpr (std::is_floating_point_v<T>) {
    if (error == std::errc() && !std::isfinite(out)) return false;
  }
  return error == std::errc() && rest == end;
}

// For the range messages. A stream prints a double in its short form, so the limit 1.0e6 reads
// 1e+06 and 0.0 reads 0.
template <class T>
std::string number_text(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// What the whole line has filled in so far.
struct Reading {
  CommandLine command;
  bool mode_given = false;
  std::string error;
};

// One option as its handler sees it: its name, its value (empty for a
// flag) and the checks that word what is wrong the same way for every option.
class OptionValue {
 public:
  OptionValue(Reading& reading, std::string_view option, std::string value)
      : reading_(reading), option_(option), value_(std::move(value)) {}

  CommandLine& command() { return reading_.command; }
  bool fail(std::string message) {
    reading_.error = std::move(message);
    return false;
  }
  bool mode(CommandLine::Mode mode) {
    if (reading_.mode_given && reading_.command.mode != mode)
      return fail("--headless, --screenshot, --help and --version exclude each other");
    reading_.command.mode = mode;
    reading_.mode_given = true;
    return true;
  }
  bool on(bool& flag) {
    flag = true;
    return true;
  }
  bool text(std::string& out) {
    out = value_;
    return true;
  }
  const std::string& value() const { return value_; }
  bool slot(std::string& out, std::string (*problem_of)(std::string_view)) {
    out = value_;
    const std::string problem = problem_of(out);
    return problem.empty() || fail(name() + ": '" + out + "' cannot name a save (" + problem + ")");
  }
  template <class T>
  bool number(T& out) {
    if (parse_number(value_, out)) return true;
    const char* kind = std::is_floating_point_v<T> ? "a finite number" : "a whole number";
    return fail(name() + " needs " + kind + ", not '" + value_ + "'");
  }
  // A number from `low` to `high`; the message says what is allowed.
  template <class T>
  bool number_in(T& out, T low, T high) {
    T value{};
    if (!number(value)) return false;
    if (value < low || value > high) {
      return fail(name() + " must be from " + number_text(low) + " to " + number_text(high) + ", not " +
                  number_text(value));
    }
    out = value;
    return true;
  }
  // "1024x600": at least the smallest window the interface lays out.
  bool window_size(int& width, int& height) {
    const size_t x = value_.find('x');
    if (x == std::string::npos || !parse_number(value_.substr(0, x), width) ||
        !parse_number(value_.substr(x + 1), height)) {
      return fail(name() + " needs WIDTHxHEIGHT, such as 1280x720, not '" + value_ + "'");
    }
    if (width < 480 || height < 270 || width > 16384 || height > 16384) {
      return fail(name() + " must be between 480x270 and 16384x16384");
    }
    return true;
  }
  // "90,0,60,40": four whole numbers of pixels, none below 0.
  bool insets(std::array<int, 4>& out) {
    std::istringstream parts(value_);
    std::string part;
    for (int& inset : out) {
      if (!std::getline(parts, part, ',') || !parse_number(part, inset) || inset < 0 || inset > 16384)
        return fail(name() + " needs LEFT,TOP,RIGHT,BOTTOM in pixels, such as 90,0,60,40, not '" + value_ + "'");
    }
    return parts.eof() || fail(name() + " needs four numbers, not '" + value_ + "'");
  }

 private:
  std::string name() const { return std::string(option_); }
  Reading& reading_;
  std::string_view option_;
  std::string value_;
};

struct Option {
  std::string_view name;
  bool takes_value;
  bool (*apply)(OptionValue&);
};

using Mode = CommandLine::Mode;
using V = OptionValue;

// Every option the game takes, one line each; a new option is one more line
// here, one in usage_text() and one entry in the manual page.
const Option options[] = {
    {"--help", false, [](V& v) { return v.mode(Mode::help); }},
    {"-h", false, [](V& v) { return v.mode(Mode::help); }},
    {"--version", false, [](V& v) { return v.mode(Mode::version); }},
    {"--headless", false, [](V& v) { return v.mode(Mode::headless); }},
    {"--screenshot", true, [](V& v) { return v.mode(Mode::screenshot) && v.text(v.command().screenshot_file); }},
    {"--frames", true, [](V& v) { return v.number_in(v.command().frames, 1, max_frames); }},
    {"--seconds", true,
     [](V& v) { return v.on(v.command().seconds_given) && v.number_in(v.command().seconds, 0.0, max_seconds); }},
    {"--threads", true, [](V& v) { return v.number_in(v.command().threads, 1, 8); }},
    {"--seed", true, [](V& v) { return v.on(v.command().seed_given) && v.number(v.command().seed); }},
    {"--world-size", true, [](V& v) { return v.number_in(v.command().world_size, 0, 3); }},
    {"--quality", true, [](V& v) { return v.number_in(v.command().quality, 0, 5); }},
    {"--size", true, [](V& v) { return v.window_size(v.command().width, v.command().height); }},
    {"--speed", true,
     [](V& v) {
       int speed = 1;
       if (!v.number_in(speed, 1, 4)) return false;
       if (speed == 3) return v.fail("--speed must be 1, 2 or 4");
       v.command().speed = static_cast<float>(speed);
       return true;
     }},
    {"--events", false, [](V& v) { return v.on(v.command().events); }},
    {"--report", true, [](V& v) { return v.text(v.command().report_file); }},
    {"--queen-fed", false, [](V& v) { return v.on(v.command().queen_fed); }},
    {"--stats", false, [](V& v) { return v.on(v.command().stats); }},
    {"--view", true,
     [](V& v) {
       return v.text(v.command().view) &&
              (is_known_view(v.command().view) ||
               v.fail("--view takes nest, brood, mouth, chamber or insect, not '" + v.command().view + "'"));
     }},
    {"--script", true, [](V& v) { return v.text(v.command().script_file); }},
    {"--from-start", false, [](V& v) { return v.on(v.command().from_start); }},
    {"--at", true, [](V& v) { return v.number_in(v.command().screenshot_at, 0.0, 1e6); }},
    {"--spawn", true, [](V& v) { return v.text(v.command().spawn.emplace_back()); }},
    {"--data-dir", true, [](V& v) { return v.text(v.command().data_dir); }},
    // A save made by an earlier version may have a name that new saves may not.
    {"--load", true, [](V& v) { return v.slot(v.command().load_slot, saved_slot_name_problem); }},
    {"--save-as", true, [](V& v) { return v.slot(v.command().save_slot, slot_name_problem); }},
    {"--content-dir", true, [](V& v) { return v.text(v.command().content_dir); }},
    {"--lang", true,
     [](V& v) {
       return v.text(v.command().language) && (Language::is_supported(v.command().language) ||
                                               v.fail("--lang takes zh or en, not '" + v.command().language + "'"));
     }},
    {"--gles", false, [](V& v) { return v.on(v.command().gles); }},
    {"--touch", false, [](V& v) { return v.on(v.command().touch); }},
    {"--safe-area", true, [](V& v) { return v.insets(v.command().safe_area); }},
};

const Option* find_option(std::string_view name) {
  for (const Option& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Options whose meaning depends on the mode, checked once the line is read.
std::string combination_problem(const CommandLine& command) {
  if (!command.report_file.empty() && command.mode != Mode::headless) return "--report needs --headless";
  if (command.from_start && command.mode != Mode::window) return "--from-start works only in the window";
  if (!command.save_slot.empty() && command.mode != Mode::headless) return "--save-as works only with --headless";
  return {};
}

// Reads "--option value", "--option=value" and "--" (the end of options).
// A value is never empty, and in the separate form it is no other option
// (then the option was given without one).
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  CommandLineResult run() {
    while (next_ < arguments_.size()) {
      if (!read_one(arguments_[next_++])) return {std::nullopt, reading_.error};
    }
    if (std::string problem = combination_problem(reading_.command); !problem.empty()) return {std::nullopt, problem};
    return {reading_.command, ""};
  }

 private:
  bool fail(std::string message) {
    reading_.error = std::move(message);
    return false;
  }

  bool read_one(const std::string& argument) {
    if (argument == "--") {
      // The game takes no file names or other words after its options.
      if (next_ < arguments_.size()) return fail("unexpected argument '" + arguments_[next_] + "' after '--'");
      return true;
    }
    if (!argument.starts_with("-")) return fail("unexpected argument '" + argument + "'; the game takes options only");
    const size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const std::string name = argument.substr(0, equals);
    const Option* option = find_option(name);
    if (!option) return fail("unknown option '" + name + "'");
    std::string value;
    if (equals != std::string::npos) {
      if (!option->takes_value) return fail(name + " takes no value");
      value = argument.substr(equals + 1);
      if (value.empty()) return fail(name + " needs a value");
    } else if (option->takes_value) {
      if (next_ >= arguments_.size() || arguments_[next_].empty()) return fail(name + " needs a value");
      if (arguments_[next_].starts_with("--")) {
        return fail(name + " needs a value before the option '" + arguments_[next_] + "'");
      }
      value = arguments_[next_++];
    }
    OptionValue reader(reading_, option->name, std::move(value));
    return option->apply(reader);
  }

  const std::vector<std::string>& arguments_;
  size_t next_ = 0;
  Reading reading_;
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
         "       [--at S]   after S game seconds run undrawn, a script playing\n"
         "       [--view nest|brood|mouth|chamber|insect]   the nest view, it close on the queen's brood,\n"
         "                                     the hill's mouth, inside the queen chamber,\n"
         "                                     the busiest carcass or a living insect\n"
         "  formicarium --script FILE           play timed input from FILE (window, --headless or\n"
         "                                      --screenshot; the format is in the README)\n"
         "       [--from-start]   in the window: from the start scene and menu, not the game\n"
         "       [--seconds S]    in the window: close after the script's S seconds\n"
         "  formicarium --data-dir DIR          keep saves, settings and the log in DIR\n"
         "  formicarium --load NAME             start from the save NAME (window or --headless)\n"
         "  formicarium --headless --save-as NAME   save the world as NAME at the end\n"
         "  formicarium --spawn NAME            wake the spawner NAME (or all) as the world starts,\n"
         "                                      as the player's coming near would (repeatable)\n"
         "  formicarium --stats                 show frame statistics in the window\n"
         "  formicarium --content-dir DIR       read the game's content from DIR\n"
         "  formicarium --gles                  draw with OpenGL ES 3.0, as on phones\n"
         "  formicarium --touch                 only fingers drive the game, the mouse is ignored,\n"
         "                                      as on phones\n"
         "  formicarium --safe-area L,T,R,B     keep the interface out of bands of these pixels at\n"
         "                                      the left, top, right and bottom, as a phone's notch\n"
         "  formicarium --lang zh|en            the interface in Chinese or English for this run\n"
         "                                      (else the settings' choice, else the system's locale)\n"
         "  formicarium --quality 0..5          start at this graphics quality level\n"
         "  formicarium --size WxH              open the window (or screenshot) at this size\n"
         "  formicarium --speed 1|2|4           run game time this many times as fast\n"
         "  formicarium --threads 1..8          spread the colony's passes over this many cores\n"
         "                                      (default: the machine's, at most 8; the same world\n"
         "                                      whatever the number)\n"
         "  formicarium --help | --version\n"
         "A value may also follow its option after '=' (--seed=7); '--' ends the options.\n";
}

}  // namespace fm
