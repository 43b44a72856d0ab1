// The slot-name rule on any bytes: a name it keeps is a plain file name of
// the data folder, shown back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gameflow/slot_name.h"
#include "platform/storage/data_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  if (!fm::is_valid_slot_name(name)) return 0;
  const std::string file = fm::slot_file_name(name);
  if (!fm::DataFolder::is_valid_name(file) || !fm::DataFolder::is_valid_name(fm::slot_backup_name(file) + ".tmp") ||
      fm::slot_display_name(file) != name || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos) {
    std::abort();
  }
  return 0;
}
