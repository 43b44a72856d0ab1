// The slot-name rule on any bytes: a name it keeps is a plain file name of
// the data folder, shown back as its composed form, which is kept as it
// is; and any name reaches the terminal without a control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gameflow/slot_name.h"
#include "platform/core/log.h"
#include "platform/storage/data_folder.h"

namespace {
bool has_control_byte(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  if (has_control_byte(fm::terminal_text(name))) std::abort();
  if (!fm::is_valid_slot_name(name)) return 0;
  const std::string file = fm::slot_file_name(name);
  const std::string shown = fm::slot_display_name(file);
  if (!fm::DataFolder::is_valid_name(file) || !fm::DataFolder::is_valid_name(file + ".corrupt") ||
      !fm::is_valid_slot_name(shown) || fm::slot_file_name(shown) != file || shown == "." || shown == ".." ||
      shown.find('/') != std::string::npos || shown.find('\\') != std::string::npos) {
    std::abort();
  }
  return 0;
}
