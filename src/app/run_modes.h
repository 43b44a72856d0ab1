#pragma once
#include "app/command_line.h"
#include "platform/core/engine.h"

namespace fm {

// Each returns the process exit code.
int run_headless(const CommandLine& command);
int run_window(const CommandLine& command);
int run_screenshot(const CommandLine& command);

// The engine settings the command line asks for.
EngineSettings engine_settings_for(const CommandLine& command);

}  // namespace fm
