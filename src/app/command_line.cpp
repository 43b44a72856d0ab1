#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <sstream>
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
  auto [rest, error] = std::from_chars(text.data(), end, out);
  if constexpr (std::is_floating_point_v<T>) {
    if (error == std::errc() && !std::isfinite(out)) return false;
  }
  return error == std::errc() && rest == end;
}

template <class T>
std::string number_text(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Walks the arguments; each option takes its value from the next one.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  CommandLineResult run() {
    CommandLine command;
    bool mode_given = false;
    const auto set_mode = [&](CommandLine::Mode mode) {
      if (mode_given && command.mode != mode)
        return fail("--headless, --screenshot, --help and --version exclude each other");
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
        ok = number_in(option, command.frames, 1, max_frames);
      } else if (option == "--seconds") {
        ok = number_in(option, command.seconds, 0.0, max_seconds);
        command.seconds_given = true;
      } else if (option == "--threads") {
        ok = number_in(option, command.threads, 1, 8);
      } else if (option == "--seed") {
        ok = number(option, command.seed);
        command.seed_given = true;
      } else if (option == "--world-size") {
        ok = number_in(option, command.world_size, 0, 3);
      } else if (option == "--quality") {
        ok = number_in(option, command.quality, 0, 5);
      } else if (option == "--size") {
        ok = window_size(option, command.width, command.height);
      } else if (option == "--speed") {
        int speed = 1;
        ok = number_in(option, speed, 1, 4) &&
             (speed == 1 || speed == 2 || speed == 4 || fail("--speed must be 1, 2 or 4"));
        command.speed = static_cast<float>(speed);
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
             (is_known_view(command.view) ||
              fail("--view takes nest, brood, mouth, chamber or insect, not '" + command.view + "'"));
      } else if (option == "--script") {
        ok = text(option, command.script_file);
      } else if (option == "--from-start") {
        command.from_start = true;
      } else if (option == "--at") {
        ok = number_in(option, command.screenshot_at, 0.0, 1e6);
      } else if (option == "--spawn") {
        ok = text(option, command.spawn.emplace_back());
      } else if (option == "--data-dir") {
        ok = text(option, command.data_dir);
      } else if (option == "--load") {
        // A save made by an earlier version may have a name that new saves may not.
        ok = slot(option, command.load_slot, saved_slot_name_problem);
      } else if (option == "--save-as") {
        ok = slot(option, command.save_slot, slot_name_problem);
      } else if (option == "--content-dir") {
        ok = text(option, command.content_dir);
      } else if (option == "--lang") {
        ok = text(option, command.language) && (Language::is_supported(command.language) ||
                                                fail("--lang takes zh or en, not '" + command.language + "'"));
      } else if (option == "--gles") {
        command.gles = true;
      } else if (option == "--touch") {
        command.touch = true;
      } else if (option == "--safe-area") {
        ok = insets(option, command.safe_area);
      } else {
        ok = fail("unknown option '" + option + "'");
      }
      if (!ok) return {std::nullopt, error_};
    }
    if (!command.report_file.empty() && command.mode != CommandLine::Mode::headless) {
      return {std::nullopt, "--report needs --headless"};
    }
    if (command.from_start && command.mode != CommandLine::Mode::window) {
      return {std::nullopt, "--from-start works only in the window"};
    }
    if (!command.save_slot.empty() && command.mode != CommandLine::Mode::headless) {
      fail("--save-as works only with --headless");
      return {std::nullopt, error_};
    }
    return {command, ""};
  }

 private:
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  // The option's value: the next argument, unless it is missing, empty or
  // another option (then the option was given without one).
  bool text(const std::string& option, std::string& out) {
    if (next_ >= arguments_.size() || arguments_[next_].empty()) return fail(option + " needs a value");
    if (arguments_[next_].starts_with("--")) {
      return fail(option + " needs a value before the option '" + arguments_[next_] + "'");
    }
    out = arguments_[next_++];
    return true;
  }
  bool slot(const std::string& option, std::string& out, std::string (*problem_of)(std::string_view)) {
    if (!text(option, out)) return false;
    const std::string problem = problem_of(out);
    return problem.empty() || fail(option + ": '" + out + "' cannot name a save (" + problem + ")");
  }
  template <class T>
  bool number(const std::string& option, T& out) {
    std::string value;
    if (!text(option, value)) return false;
    if (!parse_number(value, out)) {
      const char* kind = std::is_floating_point_v<T> ? "a finite number" : "a whole number";
      return fail(option + " needs " + kind + ", not '" + value + "'");
    }
    return true;
  }
  // "1024x600": at least the smallest window the interface lays out.
  bool window_size(const std::string& option, int& width, int& height) {
    std::string value;
    if (!text(option, value)) return false;
    const size_t x = value.find('x');
    if (x == std::string::npos || !parse_number(value.substr(0, x), width) ||
        !parse_number(value.substr(x + 1), height)) {
      return fail(option + " needs WIDTHxHEIGHT, such as 1280x720, not '" + value + "'");
    }
    if (width < 480 || height < 270 || width > 16384 || height > 16384) {
      return fail(option + " must be between 480x270 and 16384x16384");
    }
    return true;
  }

  // "90,0,60,40": four whole numbers of pixels, none below 0.
  bool insets(const std::string& option, std::array<int, 4>& out) {
    std::string value;
    if (!text(option, value)) return false;
    std::istringstream parts(value);
    std::string part;
    for (int& inset : out) {
      if (!std::getline(parts, part, ',') || !parse_number(part, inset) || inset < 0 || inset > 16384)
        return fail(option + " needs LEFT,TOP,RIGHT,BOTTOM in pixels, such as 90,0,60,40, not '" + value + "'");
    }
    return parts.eof() || fail(option + " needs four numbers, not '" + value + "'");
  }

  // A number from `low` to `high`; the message says what is allowed.
  template <class T>
  bool number_in(const std::string& option, T& out, T low, T high) {
    T value{};
    if (!number(option, value)) return false;
    if (value < low || value > high) {
      return fail(option + " must be from " + number_text(low) + " to " + number_text(high) + ", not " +
                  number_text(value));
    }
    out = value;
    return true;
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
         "  formicarium --help | --version\n";
}

}  // namespace fm
