#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_modes.h"
#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "platform/core/task_pool.h"
#include "platform/storage/folder_lock.h"
#include "platform/window/window.h"

#ifdef __ANDROID__
#include <SDL_main.h>  // SDL's activity calls SDL_main, which this renames main to
#endif

namespace {

// The exit statuses the manual page lists.
constexpr int failed = 1;
constexpr int refused = 2;
constexpr int folder_in_use = 3;

int run(const fm::CommandLine& command) {
  fm::TaskPool::shared().set_threads(command.threads > 0 ? command.threads : fm::TaskPool::default_threads());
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
  return failed;
}

// Said where the player looks: a game started from a menu has no terminal.
// A scripted window plays unattended, and a box would wait for a click.
void refuse_second_game(const fm::CommandLine& command, const std::string& reason) {
  fm::say_problem(reason);
  if (command.mode != fm::CommandLine::Mode::window || !command.script_file.empty()) return;
  fm::show_message_box("Formicarium", "另一个 Formicarium 正在使用这个数据文件夹，请先关闭它。\n\n" + reason);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const fm::CommandLineResult parsed = fm::parse_command_line(arguments);
  if (!parsed.command) {
    fm::say_problem(parsed.error);
    std::fprintf(stderr, "\n%s", fm::usage_text().c_str());
    return refused;
  }
  int status = failed;
  try {
    status = run(*parsed.command);
  } catch (const fm::DataFolderInUse& busy) {
    refuse_second_game(*parsed.command, busy.what());
    status = folder_in_use;
  } catch (const fm::ContentError& error) {
    fm::say_problem(std::string("broken content: ") + error.what());
  } catch (const std::exception& error) {
    fm::say_problem(error.what());
  }
  // What was printed must have arrived (a full disk, a closed pipe).
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    fm::say_problem("cannot write to standard output");
    return failed;
  }
  return status;
}
