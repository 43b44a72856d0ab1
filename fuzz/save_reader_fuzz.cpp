// The save reader on any bytes: it reads the world or refuses it with a
// line number, and what it reads writes back to lines it reads again alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gameflow/saved_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fm::SaveReading reading = fm::read_save_lines(fm::split_lines(text));
  if (!reading.world) {
    if (reading.problem.line == 0) std::abort();
    return 0;
  }
  const std::vector<std::string> lines = fm::write_save_lines(*reading.world);
  const fm::SaveReading again = fm::read_save_lines(lines);
  if (!again.world || fm::write_save_lines(*again.world) != lines) std::abort();
  return 0;
}
