#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_modes.h"
#include "platform/content/content_error.h"

#ifdef __ANDROID__
#include <SDL_main.h>  // SDL's activity calls SDL_main, which this renames main to
#endif

namespace {

int run(const fm::CommandLine& command) {
  switch (command.mode) {
    case fm::CommandLine::Mode::help:
      std::fputs(fm::usage_text().c_str(), stdout);
      return 0;
    case fm::CommandLine::Mode::version:
      std::printf("formicarium %s\n", FM_VERSION);
      return 0;
    case fm::CommandLine::Mode::headless:
      return fm::run_headless(command);
    case fm::CommandLine::Mode::screenshot:
      return fm::run_screenshot(command);
    case fm::CommandLine::Mode::window:
      return fm::run_window(command);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const fm::CommandLineResult parsed = fm::parse_command_line(arguments);
  if (!parsed.command) {
    std::fprintf(stderr, "formicarium: %s\n\n%s", parsed.error.c_str(), fm::usage_text().c_str());
    return 2;
  }
  int status = 1;
  try {
    status = run(*parsed.command);
  } catch (const fm::ContentError& error) {
    std::fprintf(stderr, "formicarium: broken content: %s\n", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "formicarium: %s\n", error.what());
  }
  // What was printed must have arrived (a full disk, a closed pipe).
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "formicarium: cannot write to standard output\n");
    return 1;
  }
  return status;
}
