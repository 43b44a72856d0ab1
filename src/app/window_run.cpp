#include <cstdio>

#include "app/run_modes.h"

namespace fm {

int run_window(const CommandLine&) {
  std::fprintf(stderr, "formicarium: this build has no window yet; try --headless --seconds 60\n");
  return 1;
}

int run_screenshot(const CommandLine&) {
  std::fprintf(stderr, "formicarium: this build has no renderer yet, so it cannot take screenshots\n");
  return 1;
}

}  // namespace fm
